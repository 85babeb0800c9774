#include "online/AccountSDK.h"

#include <utility>

void AccountSDK::GameEndEvent(const StatisticsCtrl&) {
    calls.emplace_back("GameEndEvent");
}

void AccountSDK::GameCheatEvent(const StatisticsCtrl&) {
    calls.emplace_back("GameCheatEvent");
}

void AccountSDK::GameLoadEvent(const StatisticsCtrl&) {
    calls.emplace_back("GameLoadEvent");
}

void AccountSDK::GameSaveEvent(const StatisticsCtrl&) {
    calls.emplace_back("GameSaveEvent");
}

void AccountSDK::GameRebirthEvent() {
    calls.emplace_back("GameRebirthEvent");
}

void AccountSDK::GameStepEvent(Config::EventStep step, Config::EventStep min) {
    calls.push_back("GameStepEvent " + std::to_string(static_cast<int>(step)) + " " +
                    std::to_string(static_cast<int>(min)));
}

void AccountSDK::CountPlayTimes() {
    calls.emplace_back("CountPlayTimes");
}

void AccountSDK::CountPlayDuration(int seconds) {
    calls.push_back("CountPlayDuration " + std::to_string(seconds));
}

void AccountSDK::HighScoreRank(int score) {
    calls.push_back("HighScoreRank " + std::to_string(score));
}

void AccountSDK::HighScoreZenRank(int score) {
    calls.push_back("HighScoreZenRank " + std::to_string(score));
}

void AccountSDK::HighScoreDailyRank(int score) {
    calls.push_back("HighScoreDailyRank " + std::to_string(score));
}

void AccountSDK::GetServerTime(std::function<void(Config::ErrorCode)> callback) {
    calls.emplace_back("GetServerTime");
    if (callback) callback(Config::ErrorCode::Success);
}
