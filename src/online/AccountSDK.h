// The online facade. For now it only records the calls the game makes, one line each
// (e.g. "HighScoreRank 1234"), so the game's side can be tested before the backend exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/Config.h"
#include "online/DateTime.h"

class StatisticsCtrl;

class AccountSDK {
public:
    DateTime curDataTime;  // the current date as the backend last told it
    std::vector<std::string> calls;

    void GameEndEvent(const StatisticsCtrl& statistics);
    void GameCheatEvent(const StatisticsCtrl& statistics);
    void GameLoadEvent(const StatisticsCtrl& statistics);
    void GameSaveEvent(const StatisticsCtrl& statistics);
    void GameRebirthEvent();
    // Recorded as "GameStepEvent <step> <min>" with the enum values as numbers.
    void GameStepEvent(Config::EventStep step, Config::EventStep min);
    void CountPlayTimes();
    void CountPlayDuration(int seconds);
    void HighScoreRank(int score);
    void HighScoreZenRank(int score);
    void HighScoreDailyRank(int score);
    // Answers at once with Success and leaves curDataTime as it is.
    void GetServerTime(std::function<void(Config::ErrorCode)> callback);
};
