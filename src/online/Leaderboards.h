// The scores the game submits to the backend's leaderboards and reads back from them, and
// the two statistics read at login: the new-player gift and the Zen-unlock videos.
#pragma once

#include <cstdint>

#include "online/DateTime.h"
#include "online/OnlineCallbacks.h"

class BackendCalls;
class PlayerData;
struct GameLinks;

class Leaderboards {
public:
    // Statistics the game reads and writes.
    static constexpr const char* kHighScoreAllTime = "high_score_all_time";
    static constexpr const char* kHighScoreZen = "high_score_zen_mode";
    static constexpr const char* kHighScoreDaily = "high_score_daily";
    static constexpr const char* kNewGiftTimes = "count_ad_new_gift_times";
    static constexpr const char* kUnlockZenTimes = "count_ad_unlock_zen_times";

    int32_t unlockZenCount = 0;  // Zen-unlock videos watched so far (0 to 3)

    Leaderboards(BackendCalls& calls, PlayerData& player, const GameLinks& links)
        : calls_(calls), player_(player), links_(links) {}

    void HighScoreRank(int score);
    void HighScoreZenRank(int score);
    void HighScoreDailyRank(int score);
    void GetAllRank(GetAllRankCallback callBack);
    void GetZenRank(GetAllRankCallback callBack);
    void GetDailyRank(GetAllRankCallback callBack);
    void GetDailyRankMaxFive(GetAllRankCallback callBack);
    void GetAllRankOfMine(GetAllRankOfMineCallback callBack);
    void GetZenRankOfMine(GetAllRankOfMineCallback callBack);
    void GetDailyRankOfMine(GetAllRankOfMineCallback callBack);
    void GetPlayerStatisticsNewGift(SdkCallback callback);
    // Accounts created before `unlockZenTime` have Zen mode from the start.
    void GetPlayerStatisticsUnlockZen(const DateTime& createTime, const DateTime& unlockZenTime, SdkCallback callback);

private:
    void SubmitScore(const char* statistic, int score, const char* successLog);
    void ReadLeaderboard(const char* statistic, int32_t maxResults, GetAllRankCallback callBack);
    void ReadLeaderboardAroundPlayer(const char* statistic, GetAllRankOfMineCallback callBack);

    BackendCalls& calls_;
    PlayerData& player_;
    const GameLinks& links_;
};
