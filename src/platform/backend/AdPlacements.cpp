/*
 * Decides whether a rewarded video, or a game without one, pays out, and keeps the record of it in
 * ad_views. Report moves the newest view of an account and placement through opened, started,
 * ended and closed. Reward looks up the placement, counts what the caps leave, has TakeViewOrGame
 * mark or insert the paying row, and then grants the items and the statistic. The caps are counted
 * from the same rows through `rewarded_ms`, so a payment that left no row there would escape them.
 */
#include "platform/backend/AdPlacements.h"

#include <algorithm>
#include <limits>

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"

namespace backend {

namespace {

constexpr int64_t kDayMs = 86'400'000, kUtcPlus8Ms = 8 * 3'600'000;

// The start of the day (UTC+8) that `now` falls in, in ms since 1970 UTC.
int64_t DayStart(int64_t now) {
    // Shifts to UTC+8, cuts off the time of day and shifts back. For 17:00 UTC on 1 January 1970,
    // `now` is 61'200'000 and `local` 90'000'000, which is 3'600'000 into its day; the result is
    // 57'600'000, or 16:00 UTC. The second modulo keeps the remainder from being negative for
    // times before 1970.
    const int64_t local = now + kUtcPlus8Ms;
    return local - (((local % kDayMs) + kDayMs) % kDayMs) - kUtcPlus8Ms;
}

std::optional<int32_t> OptionalInt(const Statement& q, int column) {
    if (q.IsNull(column)) return std::nullopt;
    return static_cast<int32_t>(q.Int(column));
}

}  // namespace

GetAdPlacementsResult AdPlacements::ForAdUnit(int64_t account, const std::string& appId, int64_t now) {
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
    // The rows are read out first, because Require and RewardsLeft run queries of their own for
    // each placement.
    for (AdPlacementDetails& p : result.AdPlacements) {
        const Placement placement = Require(p.PlacementId, p.RewardId);
        p.PlacementViewsRemaining = RewardsLeft(account, placement, now);
        // One millisecond before the change of day gives 1 and the exact start of a day gives
        // 1440, so the client is not told 0 minutes while the old day still runs.
        if (placement.perDay)  // minutes to the next day, rounded up
            p.PlacementViewsResetMinutes = static_cast<int32_t>((DayStart(now) + kDayMs - now + 59'999) / 60'000);
    }
    return result;
}

AdPlacements::Placement AdPlacements::Require(const std::string& placementId, const std::string& rewardId) {
    // The LEFT JOIN keeps a placement that has no limits row: its caps come back null, meaning no
    // cap, and the once-per-game flag becomes 0. The reward id has to belong to the placement, or
    // the pair counts as not found.
    Statement& q = db_.Prepare("SELECT p.placement_name, p.needs_view, p.statistic, p.statistic_value, l.per_day, "
                               "l.per_account, COALESCE(l.once_per_game_without_view, 0) FROM ad_placements p "
                               "LEFT JOIN ad_placement_limits l ON l.placement_id = p.placement_id "
                               "WHERE p.placement_id = ? AND p.reward_id = ?")
                       .BindAll(placementId, rewardId);
    if (!q.Step())
        throw Refusal(ErrorCode::PlacementNotFound, "no ad placement " + placementId + " with reward " + rewardId);
    Placement p;
    p.id = placementId;
    p.name = q.Text(0);
    p.needsView = q.Int(1) != 0;
    if (!q.IsNull(2)) p.statistic = q.Text(2);
    p.statisticValue = static_cast<int32_t>(q.Int(3));
    p.perDay = OptionalInt(q, 4);
    p.perAccount = OptionalInt(q, 5);
    p.oncePerGameWithoutView = q.Int(6) != 0;
    q.Reset();
    return p;
}

std::optional<AdPlacements::View> AdPlacements::Latest(int64_t account, const std::string& placementId) {
    // Rows for payments without a video are in this table too, so the newest row may be one that
    // was never started.
    Statement& q = db_.Prepare("SELECT id, started, ended, closed, rewarded_ms IS NOT NULL FROM ad_views "
                               "WHERE account = ? AND placement_id = ? ORDER BY id DESC LIMIT 1")
                       .BindAll(account, placementId);
    if (!q.Step()) return std::nullopt;
    return View{q.Int(0), q.Int(1) != 0, q.Int(2) != 0, q.Int(3) != 0, q.Int(4) != 0};
}

int64_t AdPlacements::RewardsSince(int64_t account, const std::string& placementId, int64_t since) {
    // A view that has not paid has a null `rewarded_ms`, which fails the comparison and is not
    // counted.
    Statement& q = db_.Prepare("SELECT COUNT(*) FROM ad_views WHERE account = ? AND placement_id = ? AND rewarded_ms >= ?")
                       .BindAll(account, placementId, since);
    const int64_t n = q.Step() ? q.Int(0) : 0;
    q.Reset();
    return n;
}

std::optional<int32_t> AdPlacements::RewardsLeft(int64_t account, const Placement& placement, int64_t now) {
    // Stays empty when neither cap is set, which differs from 0, where a cap is used up. With 5
    // per day and 2 paid today, 3 are left; with 10 per account and 9 paid, 1 is left, and the
    // result is 1.
    std::optional<int64_t> left;
    auto limit = [&](std::optional<int32_t> cap, int64_t since) {
        if (!cap) return;
        // Held at 0 in case more was paid than the cap now allows.
        const int64_t remaining = std::max<int64_t>(0, *cap - RewardsSince(account, placement.id, since));
        left = std::min(left.value_or(remaining), remaining);
    };
    limit(placement.perDay, DayStart(now));
    limit(placement.perAccount, std::numeric_limits<int64_t>::min());
    if (!left) return std::nullopt;
    return static_cast<int32_t>(*left);
}

void AdPlacements::Report(int64_t account, const ReportAdActivityRequest& request, int64_t now) {
    // Called for its refusal alone: an unknown placement or reward throws before a row is written.
    Require(request.PlacementId, request.RewardId);
    std::optional<View> view = Latest(account, request.PlacementId);
    if (view && view->closed) view.reset();  // a closed view is over; the next report begins another
    // Uses the id in `view`, so it may run only while `view` is set; `open` puts the new row
    // there.
    auto set = [&](const char* sql) { db_.Prepare(sql).BindAll(view->id).Run(); };
    auto open = [&] {
        db_.Prepare("INSERT INTO ad_views(account, placement_id, opened_ms) VALUES(?, ?, ?)")
            .BindAll(account, request.PlacementId, now)
            .Run();
        view = View{db_.LastInsertRowid()};
    };
    switch (request.Activity) {
        case AdActivity::Opened:
            // A view left open by an earlier video that never closed is over now.
            if (view) set("UPDATE ad_views SET closed = 1 WHERE id = ?");
            open();
            return;
        case AdActivity::Start:
            // A start without an opened report begins its own view. A second start closes the
            // running view and begins another, so that two videos do not share one row and one
            // reward.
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
            if (!view) throw Refusal(ErrorCode::AdActivityRefused, "a view closed without an open view");
            set("UPDATE ad_views SET closed = 1 WHERE id = ?");
            return;
    }
    // Reached only by a value outside the four activities, since each case returns or throws.
    throw Refusal(ErrorCode::InvalidParams, "unknown ad activity");
}

void AdPlacements::TakeViewOrGame(int64_t account, const Placement& placement, int64_t now) {
    const std::optional<View> view = Latest(account, placement.id);
    // The finished view is tried first, so that a claim with a video behind it does not use up an
    // unpaid game. `closed` is not asked, because the claim may come after the video was closed,
    // as long as its end was reported.
    if (view && view->started && view->ended && !view->rewarded) {
        db_.Prepare("UPDATE ad_views SET rewarded_ms = ? WHERE id = ?").BindAll(now, view->id).Run();
        return;
    }
    // A gift paid once per game is never paid on request, whatever its view rule says.
    const bool withoutView = placement.oncePerGameWithoutView ? unpaidGames_.Take(account) : !placement.needsView;
    if (withoutView) {
        // Written as closed and rewarded: the caps count the row, a later report begins a new view
        // instead of continuing it, and it cannot pay again.
        db_.Prepare("INSERT INTO ad_views(account, placement_id, opened_ms, closed, rewarded_ms) VALUES(?, ?, ?, 1, ?)")
            .BindAll(account, placement.id, now, now)
            .Run();
        return;
    }
    const std::string of = " of placement " + placement.id;
    if (placement.oncePerGameWithoutView && (!view || view->rewarded || !view->started))
        throw Refusal(ErrorCode::AdActivityRefused, "no video" + of + " to reward, and every game the service saw "
                                                    "start has had its gift");
    // From here on the checks follow the life of a view, so the message names the first thing that
    // is missing. A closed view that gets this far had no end reported, as an ended, unpaid one
    // was paid above.
    if (!view || !view->started) throw Refusal(ErrorCode::AdActivityRefused, "no started view" + of);
    if (view->rewarded) throw Refusal(ErrorCode::AdActivityRefused, "the view" + of + " was already rewarded");
    if (view->closed) throw Refusal(ErrorCode::AdActivityRefused, "the view" + of + " was closed before its end");
    throw Refusal(ErrorCode::AdActivityRefused, "the view" + of + " has not reported its end");
}

RewardAdActivityResult AdPlacements::Reward(int64_t account, const RewardAdActivityRequest& request, int64_t now) {
    const Placement placement = Require(request.PlacementId, request.RewardId);
    // Counted before the take, which adds a reward itself. With a cap of 5 and 2 paid, `left` is 3
    // and the answer reports 2; counting afterwards would subtract this reward twice.
    const std::optional<int32_t> left = RewardsLeft(account, placement, now);
    TakeViewOrGame(account, placement, now);  // a claim without its view is told so first
    if (left && *left <= 0)  // the caller's transaction keeps nothing of the take
        throw Refusal(ErrorCode::LimitExceeded, "the rewards of placement " + placement.id + " are used up" +
                                                    (placement.perDay ? " for today" : ""));
    RewardAdActivityResult result;
    result.AdActivityEventId = RandomHex(8);
    result.PlacementId = request.PlacementId;
    result.PlacementName = placement.name;
    if (left) result.PlacementViewsRemaining = *left - 1;
    std::vector<std::string> items;
    Statement& q = db_.Prepare("SELECT item_id FROM ad_reward_items WHERE placement_id = ? ORDER BY position")
                       .BindAll(request.PlacementId);
    while (q.Step()) items.push_back(q.Text(0));
    // The item ids are collected before the first Grant, so the query is finished when the
    // inventory is changed.
    for (const std::string& id : items) result.RewardResults.GrantedItems.push_back(inventory_.Grant(account, id, 1, now));
    if (placement.statistic) {
        statistics_.Update(account, *placement.statistic, placement.statisticValue, now);
        result.RewardResults.IncrementedStatistics[*placement.statistic] = placement.statisticValue;
    }
    return result;
}

int64_t AdPlacements::CountStartedViews(const std::string& placementId) {
    // Counts over all accounts, closed and rewarded views included. Payments without a video are
    // not marked as started and stay out.
    Statement& q = db_.Prepare("SELECT COUNT(*) FROM ad_views WHERE placement_id = ? AND started = 1").BindAll(placementId);
    return q.Step() ? q.Int(0) : 0;
}

}  // namespace backend
