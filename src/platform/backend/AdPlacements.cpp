/*
 * Looks up ad placements, records the progress of video views as rows of ad_views, and pays out
 * rewards. Report and Reward both begin with Require, which refuses an unknown pair of placement
 * and reward, and then work on the newest view that Latest finds. Report sets that row's flags;
 * Reward checks them, stamps the row, then grants through Inventory and Statistics. Neither opens
 * a transaction, so undoing earlier writes after a Refusal rests with the caller.
 */
#include "platform/backend/AdPlacements.h"

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"

namespace backend {

// An ad unit without rows gives an empty list, not a Refusal.
GetAdPlacementsResult AdPlacements::ForAdUnit(const std::string& appId) {
    GetAdPlacementsResult result;
    Statement& q = db_.Prepare("SELECT ad_unit, placement_id, placement_name, reward_id, reward_name, "
                               "reward_description FROM ad_placements WHERE ad_unit = ? ORDER BY placement_id")
                       .BindAll(appId);
    while (q.Step()) {
        AdPlacementDetails p;
        p.AdUnitId = q.Text(0);
        p.PlacementId = q.Text(1);
        p.PlacementName = q.Text(2);
        p.RewardId = q.Text(3);
        p.RewardName = q.Text(4);
        p.RewardDescription = q.Text(5);
        result.AdPlacements.push_back(std::move(p));
    }
    return result;
}

// Matches on both ids, so a known placement asked for with another reward is refused too. Report
// calls it for this check alone and drops the result.
AdPlacements::Placement AdPlacements::Require(const std::string& placementId, const std::string& rewardId) {
    Statement& q = db_.Prepare("SELECT placement_name, needs_view, statistic, statistic_value FROM ad_placements "
                               "WHERE placement_id = ? AND reward_id = ?")
                       .BindAll(placementId, rewardId);
    if (!q.Step())
        throw Refusal(ErrorCode::PlacementNotFound, "no ad placement " + placementId + " with reward " + rewardId);
    Placement p;
    p.name = q.Text(0);
    p.needsView = q.Int(1) != 0;
    if (!q.IsNull(2)) p.statistic = q.Text(2);
    p.statisticValue = static_cast<int32_t>(q.Int(3));
    return p;
}

// The highest id is the current view, closed or not. Report discards a closed one, but Reward
// needs to see it, since the video may be closed before the reward is requested.
std::optional<AdPlacements::View> AdPlacements::Latest(int64_t account, const std::string& placementId) {
    Statement& q = db_.Prepare("SELECT id, started, ended, closed, rewarded_ms IS NOT NULL FROM ad_views "
                               "WHERE account = ? AND placement_id = ? ORDER BY id DESC LIMIT 1")
                       .BindAll(account, placementId);
    if (!q.Step()) return std::nullopt;
    // The last column is a null test, so a stamp of 0 would still count as rewarded.
    return View{q.Int(0), q.Int(1) != 0, q.Int(2) != 0, q.Int(3) != 0, q.Int(4) != 0};
}

void AdPlacements::Report(int64_t account, const ReportAdActivityRequest& request, int64_t now) {
    Require(request.PlacementId, request.RewardId);
    std::optional<View> view = Latest(account, request.PlacementId);
    if (view && view->closed) view.reset();  // a closed view is over; the next report begins another
    // Looks at `view` when called, so after open() it changes the new row. It dereferences the
    // optional, so a view must be present.
    auto set = [&](const char* sql) { db_.Prepare(sql).BindAll(view->id).Run(); };
    auto open = [&] {
        db_.Prepare("INSERT INTO ad_views(account, placement_id, opened_ms) VALUES(?, ?, ?)")
            .BindAll(account, request.PlacementId, now)
            .Run();
        // The id must be read before the next insert on this connection. The flags not listed
        // start as false.
        view = View{db_.LastInsertRowid()};
    };
    switch (request.Activity) {
        case AdActivity::Opened:
            // A view left open by an earlier video that never closed is over now.
            if (view) set("UPDATE ad_views SET closed = 1 WHERE id = ?");
            open();
            return;
        case AdActivity::Start:
            // Opened then Start stays on one row. Opened, Start, Start closes the first row and
            // leaves a second one open and started.
            if (!view || view->started) {
                if (view) set("UPDATE ad_views SET closed = 1 WHERE id = ?");
                open();
            }
            set("UPDATE ad_views SET started = 1 WHERE id = ?");
            return;
        case AdActivity::End:
            if (!view || !view->started)
                throw Refusal(ErrorCode::AdActivityRefused, "a view ended without a started view");
            set("UPDATE ad_views SET ended = 1 WHERE id = ?");
            return;
        case AdActivity::Closed:
            // A second Closed is refused as well, because the reset above has dropped the closed
            // view.
            if (!view) throw Refusal(ErrorCode::AdActivityRefused, "a view closed without an open view");
            set("UPDATE ad_views SET closed = 1 WHERE id = ?");
            return;
    }
    throw Refusal(ErrorCode::InvalidParams, "unknown ad activity");
}

RewardAdActivityResult AdPlacements::Reward(int64_t account, const RewardAdActivityRequest& request, int64_t now) {
    const Placement placement = Require(request.PlacementId, request.RewardId);
    if (placement.needsView) {
        const std::optional<View> view = Latest(account, request.PlacementId);
        if (!view || !view->started)
            throw Refusal(ErrorCode::AdActivityRefused, "no started view of placement " + request.PlacementId);
        if (view->rewarded)
            throw Refusal(ErrorCode::AdActivityRefused, "the view of placement " + request.PlacementId +
                                                            " was already rewarded");
        // Opened, Start, Closed is refused here; Opened, Start, End, Closed passes.
        if (view->closed && !view->ended)
            throw Refusal(ErrorCode::AdActivityRefused, "the view of placement " + request.PlacementId +
                                                            " was closed before its end");
        // Stamped before the grants, so a repeated request for this view stops at the rewarded
        // check.
        db_.Prepare("UPDATE ad_views SET rewarded_ms = ? WHERE id = ?").BindAll(now, view->id).Run();
    }
    RewardAdActivityResult result;
    result.AdActivityEventId = RandomHex(8);
    result.PlacementId = request.PlacementId;
    result.PlacementName = placement.name;
    // The ids are read to the end first, so this query is finished before Grant runs its own
    // statements.
    std::vector<std::string> items;
    Statement& q = db_.Prepare("SELECT item_id FROM ad_reward_items WHERE placement_id = ? ORDER BY position")
                       .BindAll(request.PlacementId);
    while (q.Step()) items.push_back(q.Text(0));
    for (const std::string& id : items) result.RewardResults.GrantedItems.push_back(inventory_.Grant(account, id, 1, now));
    if (placement.statistic) {
        statistics_.Update(account, *placement.statistic, placement.statisticValue, now);
        // Reports the placement's own value, not the statistic's total after the update.
        result.RewardResults.IncrementedStatistics[*placement.statistic] = placement.statisticValue;
    }
    return result;
}

int64_t AdPlacements::CountStartedViews(const std::string& placementId) {
    Statement& q = db_.Prepare("SELECT COUNT(*) FROM ad_views WHERE placement_id = ? AND started = 1").BindAll(placementId);
    return q.Step() ? q.Int(0) : 0;
}

}  // namespace backend
