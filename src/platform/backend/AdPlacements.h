// Ad placements of the reward identifiers and the views of their videos. A view begins when
// the video is opened (or starts); it is counted once it has started. A placement that needs
// a view grants its reward once per started view, and never for a view closed before its end.
// A placement that needs no view (a reward the game gives without a video) grants on request.
#pragma once

#include <cstdint>

#include "platform/backend/Database.h"
#include "platform/backend/Inventory.h"
#include "platform/backend/Records.h"
#include "platform/backend/Statistics.h"

namespace backend {

class AdPlacements {
public:
    AdPlacements(Database& db, Inventory& inventory, Statistics& statistics)
        : db_(db), inventory_(inventory), statistics_(statistics) {}

    GetAdPlacementsResult ForAdUnit(const std::string& appId);
    void Report(int64_t account, const ReportAdActivityRequest& request, int64_t now);
    RewardAdActivityResult Reward(int64_t account, const RewardAdActivityRequest& request, int64_t now);
    // Views that have started, for the maker's tool.
    int64_t CountStartedViews(const std::string& placementId);

private:
    struct Placement {
        std::string name;
        bool needsView = true;
        std::optional<std::string> statistic;
        int32_t statisticValue = 0;
    };
    struct View {
        int64_t id = 0;
        bool started = false, ended = false, closed = false, rewarded = false;
    };
    Placement Require(const std::string& placementId, const std::string& rewardId);
    std::optional<View> Latest(int64_t account, const std::string& placementId);
    Database& db_;
    Inventory& inventory_;
    Statistics& statistics_;
};

}  // namespace backend
