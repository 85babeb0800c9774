// Ad placements of the reward identifiers and the views of their videos. A view begins when
// the video is opened (or starts). A placement that needs a view pays its reward once per
// view that reported its start and its end. A placement may also pay without a video once
// per game the service saw start (the game-over gift), and one that needs no view pays on
// request. Each placement pays at most its cap per account and day (UTC+8, the day of the
// daily challenge) and its cap per account ever; a no-view payment counts as a reward too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend/Database.h"
#include "platform/backend/Inventory.h"
#include "platform/backend/Records.h"
#include "platform/backend/Statistics.h"
#include "platform/backend/UnpaidGames.h"

namespace backend {

class AdPlacements {
public:
    AdPlacements(Database& db, Inventory& inventory, Statistics& statistics, UnpaidGames& unpaidGames)
        : db_(db), inventory_(inventory), statistics_(statistics), unpaidGames_(unpaidGames) {}

    // The placements of `appId`, with the rewards `account` has left of each at `now`.
    GetAdPlacementsResult ForAdUnit(int64_t account, const std::string& appId, int64_t now);
    void Report(int64_t account, const ReportAdActivityRequest& request, int64_t now);
    RewardAdActivityResult Reward(int64_t account, const RewardAdActivityRequest& request, int64_t now);
    // Views that have started, for the maker's tool.
    int64_t CountStartedViews(const std::string& placementId);

private:
    struct Placement {
        std::string id, name;
        bool needsView = true;
        std::optional<std::string> statistic;
        int32_t statisticValue = 0;
        std::optional<int32_t> perDay, perAccount;
        bool oncePerGameWithoutView = false;
    };
    struct View {
        int64_t id = 0;
        bool started = false, ended = false, closed = false, rewarded = false;
    };
    Placement Require(const std::string& placementId, const std::string& rewardId);
    std::optional<View> Latest(int64_t account, const std::string& placementId);
    // Rewards left to `account` today and ever, the fewer of the two; none without a cap.
    std::optional<int32_t> RewardsLeft(int64_t account, const Placement& placement, int64_t now);
    int64_t RewardsSince(int64_t account, const std::string& placementId, int64_t since);
    // Marks the view that earns this reward, or records a payment without one; throws a
    // Refusal when the placement pays nothing now.
    void TakeViewOrGame(int64_t account, const Placement& placement, int64_t now);
    Database& db_;
    Inventory& inventory_;
    Statistics& statistics_;
    UnpaidGames& unpaidGames_;
};

}  // namespace backend
