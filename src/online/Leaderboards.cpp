/*
 * Sends finished scores to the backend's leaderboards, reads rankings back, and turns two login
 * statistics into the gift flag and the Zen unlock state. The public score and rank methods only
 * choose a statistic and a size; three private helpers build the requests and pass them to calls_.
 * Failures go to PlayFabErrorCommon and do not reach the caller's callback, so a caller hears from
 * this code only on success. The handlers hold this as a plain pointer, so the object must still
 * exist whenever one runs.
 */
#include "online/Leaderboards.h"

#include <algorithm>
#include <utility>

#include "online/BackendCalls.h"
#include "online/GameLinks.h"
#include "online/PlayerData.h"
#include "platform/engine/Log.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

// successLog is kept as a bare pointer until the answer arrives, so it must outlive the request;
// the callers here pass string literals.
void Leaderboards::SubmitScore(const char* statistic, int score, const char* successLog) {
    // A score of zero sends no request and logs nothing.
    if (score == 0) return;
    backend::UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({statistic, score});
    calls_.Send(&BackendClient::UpdatePlayerStatistics, std::move(request),
                [successLog](const backend::UpdatePlayerStatisticsResult&) { Log::Info(successLog); },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}

void Leaderboards::HighScoreRank(int score) {
    SubmitScore(kHighScoreAllTime, score, "Successfully submitted high score");
}

void Leaderboards::HighScoreZenRank(int score) {
    SubmitScore(kHighScoreZen, score, "Successfully submitted high score zen");
}

void Leaderboards::HighScoreDailyRank(int score) {
    SubmitScore(kHighScoreDaily, score, "Successfully submitted daily high score");
}

// Reads from the top of the board: position 0 is first place, so maxResults 5 asks for the best
// five.
void Leaderboards::ReadLeaderboard(const char* statistic, int32_t maxResults, GetAllRankCallback callBack) {
    calls_.Send(&BackendClient::GetLeaderboard, backend::GetLeaderboardRequest{statistic, 0, maxResults},
                [callBack](const backend::GetLeaderboardResult& r) {
                    // The result pointer refers to the handler's own argument, so a callback must
                    // copy whatever it wants to keep after returning.
                    if (callBack) callBack(Code::Success, &r);
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}

// Takes no start position, because the window is placed around the player instead of being counted
// from the top.
void Leaderboards::ReadLeaderboardAroundPlayer(const char* statistic, GetAllRankOfMineCallback callBack) {
    calls_.Send(&BackendClient::GetLeaderboardAroundPlayer,
                backend::GetLeaderboardAroundPlayerRequest{statistic, std::nullopt},
                [callBack](const backend::GetLeaderboardAroundPlayerResult& r) {
                    if (callBack) callBack(Code::Success, &r);
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}

void Leaderboards::GetAllRank(GetAllRankCallback callBack) {
    ReadLeaderboard(kHighScoreAllTime, 100, std::move(callBack));
}
void Leaderboards::GetZenRank(GetAllRankCallback callBack) { ReadLeaderboard(kHighScoreZen, 100, std::move(callBack)); }
void Leaderboards::GetDailyRank(GetAllRankCallback callBack) {
    ReadLeaderboard(kHighScoreDaily, 100, std::move(callBack));
}
// Same board as GetDailyRank, cut to five entries instead of 100.
void Leaderboards::GetDailyRankMaxFive(GetAllRankCallback callBack) {
    ReadLeaderboard(kHighScoreDaily, 5, std::move(callBack));
}
void Leaderboards::GetAllRankOfMine(GetAllRankOfMineCallback callBack) {
    ReadLeaderboardAroundPlayer(kHighScoreAllTime, std::move(callBack));
}
void Leaderboards::GetZenRankOfMine(GetAllRankOfMineCallback callBack) {
    ReadLeaderboardAroundPlayer(kHighScoreZen, std::move(callBack));
}
void Leaderboards::GetDailyRankOfMine(GetAllRankOfMineCallback callBack) {
    ReadLeaderboardAroundPlayer(kHighScoreDaily, std::move(callBack));
}

// Only one statistic is asked for, so an empty list means it has no stored value. The flag is only
// ever raised here; a stored value leaves it as it was.
void Leaderboards::GetPlayerStatisticsNewGift(SdkCallback callback) {
    calls_.Send(&BackendClient::GetPlayerStatistics, backend::GetPlayerStatisticsRequest{{kNewGiftTimes}},
                [this, callback](const backend::GetPlayerStatisticsResult& r) {
                    // Never watched the gift video: the gift is still there.
                    if (r.Statistics.empty()) player_.haveNewGift = true;
                    // Runs after the flag is set, so the callback can already read it.
                    if (callback) callback(Code::Success);
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}

void Leaderboards::GetPlayerStatisticsUnlockZen(const DateTime& createTime, const DateTime& unlockZenTime,
                                                SdkCallback callback) {
    bool* zenUnlock = links_.tuning.zenUnlock;
    // An account created at exactly unlockZenTime takes the statistics route below. DateTime
    // carries no time zone, so both dates must be given in the same one.
    if (createTime.TotalMilliseconds() < unlockZenTime.TotalMilliseconds()) {
        if (zenUnlock) *zenUnlock = true;
        // On this route no request is sent, and the callback runs before the method returns.
        if (callback) callback(Code::Success);
        return;
    }
    calls_.Send(&BackendClient::GetPlayerStatistics, backend::GetPlayerStatisticsRequest{{kUnlockZenTimes}},
                [this, callback](const backend::GetPlayerStatisticsResult& r) {
                    // No stored value counts as zero videos; otherwise the first entry is the one
                    // statistic requested.
                    const int32_t watched = r.Statistics.empty() ? 0 : r.Statistics.front().Value;
                    // Negative values are raised to 0. With 2 watched, the count becomes 2 and Zen
                    // stays locked; with 3, the next line unlocks it.
                    if (watched < 3) unlockZenCount = std::max(watched, int32_t{0});
                    // Writes false as well as true, so a flag set earlier is replaced by what the
                    // backend says. A null link is skipped.
                    if (bool* unlocked = links_.tuning.zenUnlock) *unlocked = watched >= 3;
                    if (callback) callback(Code::Success);
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}
