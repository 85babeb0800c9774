// Statistics of the game being played: play time, clears, chains, items, rebirth and the
// game's id. Restored from a saved game, sent with the telemetry, and at the end of a game
// it verifies the score and decides where it is submitted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "online/GameFigures.h"
#include "platform/engine/Component.h"

namespace engine {
class Random;
}
class ConfigCtrl;
class AccountSDK;
class ScreenRequests;
struct SaveData;

class StatisticsCtrl : public engine::Component, public GameFigures {
public:
    // Set by whoever builds the scene.
    ConfigCtrl* configCtrl = nullptr;
    AccountSDK* accountSdk = nullptr;
    std::function<bool()> isGameRun;   // the game loop's IsGameRun
    engine::Random* random = nullptr;  // only used when the system's random bytes fail
    ScreenRequests* screens = nullptr;  // tells a late daily score; none: nothing is shown

    // The figures of the game (GameFigures: play time, score, clears, chains, items, rebirth,
    // abandon, mode, the score check and the game's id), which the telemetry reports.
    bool statisticsStart = false;
    int32_t dailyStartDay = 0;

    // `guide` has no effect on the statistics.
    void GameStart(bool daily, bool guide, bool isZen);
    void GameStartWithSave(const SaveData& data, bool daily, bool guide, bool isZen);
    // Once per frame of the game loop: counts running play time.
    void statisticsUpdate();
    // A clear of `count` grains at index `combo` within its chain.
    void MatchStat(int32_t combo, int32_t count);
    // A chain of combo + 1 clears has ended.
    void MatchComboStat(int32_t combo);
    void UseItem();
    void GameRebirth();
    void GameEnd(bool abandon);

    // Whether the score can have come from the recorded clears.
    bool VerifyScore() const;

private:
    std::string NewGuid() const;
    void SubmitScore();
};
