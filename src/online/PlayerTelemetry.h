// The player events and counting statistics the game reports. Each is sent only while its
// switch is on (the remote configuration sets the two switches; both are off at the start of
// a run), returns at once and has no completion; a failure is logged and reported as an
// error event, never shown. The journey steps of a new player are reported once each and in
// increasing order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Config.h"
#include "online/GameFigures.h"
#include "online/GoodsInfo.h"
#include "online/PlayerEventBody.h"

class BackendCalls;
struct GameLinks;

class PlayerTelemetry {
public:
    static inline bool enableWritePlayerEvent = false;
    static inline bool enableUpdatePlayerStatistics = false;
    // This run is the first on this device and the account has no name yet: the journey
    // steps are reported.
    bool isFirstLogin = false;
    Config::EventStep lastStep = Config::EventStep::InitEnd;

    // The switches hold for one run; a new telemetry is a new run.
    PlayerTelemetry(BackendCalls& calls, const GameLinks& links);

    void GameInitEvent();
    void GameStartEvent(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen);
    void GameEndEvent(const GameFigures& game);
    void GameSaveEvent(const GameFigures& game);
    void GameLoadEvent(const GameFigures& game);
    void GameRebirthEvent();
    void GameCheatEvent(const GameFigures& game);
    // `min` is the lowest last step the step may follow.
    void GameStepEvent(Config::EventStep step, Config::EventStep min);
    // An error report never reports its own failure.
    void GameErrorEvent(const std::string& error);
    void PlayeAdEvent(const std::string& ADId);
    void CountPlayTimesStart();
    void CountPlayTimes();
    void CountPlayDuration(int sec);
    void CountAdTimes();
    void CountAdFinish();

private:
    void WriteEvent(const char* name, nlohmann::ordered_json body, const char* successLog);
    void CountStatistic(const char* name, int32_t value, const char* successLog);
    PlayerEventBody::Version TuningVersion() const;

    BackendCalls& calls_;
    const GameLinks& links_;
};
