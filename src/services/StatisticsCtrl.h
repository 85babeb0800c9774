// Statistics of the game being played: play time, clears, chains, items, rebirth and the
// game's id. Restored from a saved game, sent with the telemetry, and at the end of a game
// it verifies the score and decides where it is submitted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Random;
}
class ConfigCtrl;
class AccountSDK;
class ScreenRequests;
struct SaveData;

class StatisticsCtrl : public engine::Component {
public:
    // Set by whoever builds the scene.
    ConfigCtrl* configCtrl = nullptr;
    AccountSDK* accountSdk = nullptr;
    std::function<bool()> isGameRun;   // the game loop's IsGameRun
    engine::Random* random = nullptr;  // only used when the system's random bytes fail
    ScreenRequests* screens = nullptr;  // tells a late daily score; none: nothing is shown

    float playTimeSec = 0;
    int32_t playtimeMin = 0;
    int32_t score = 0;
    int32_t matchTimes = 0;
    float matchPreMinFloat = 0;
    int32_t matchPreMinInt = 0;
    // Chains by length: "clears in the chain - 1" -> number of such chains.
    std::map<std::string, int32_t> matchComboTimes;
    // Grains cleared by index of the clear within its chain ("0" = first after a landing).
    std::map<std::string, int32_t> matchComboBlockNum;
    int32_t useItemTimes = 0;
    bool usedReborn = false;
    bool statisticsStart = false;
    bool abandonGame = false;
    bool isDaily = false;
    bool isZenMode = false;
    bool beCatch = false;
    std::string gameGuid;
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
