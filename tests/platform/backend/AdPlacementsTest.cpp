/*
 * Plays a logged-in player's ad views against the service and checks what each claim pays. A test
 * looks up a placement by its ad unit id, reports the activities of a view with the placement and
 * reward ids it got back, then claims the reward under the same pair of ids. The claims are judged
 * by their error code and text, and by the inventory and statistics read back afterwards. The
 * service keeps views, counted game starts and paid rewards between calls, so the order of steps
 * within a test matters, and the cap test also moves the fixture's clock.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"

namespace backendtest {
namespace {

using backend::AdActivity;
using backend::ErrorCode;

class AdPlacements : public ServiceFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the login needs what it prepares; every later call
        // passes this ticket.
        ServiceFixture::SetUp();
        ticket = Login("tap-1");
    }
    // The placement of one ad unit, which must be the only one returned. EXPECT does not stop the
    // test, so at(0) ends it with an exception if the list is empty.
    backend::AdPlacementDetails Placement(const std::string& unit) {
        auto outcome = service->GetAdPlacements(ticket, {unit});
        EXPECT_TRUE(outcome.ok());
        EXPECT_EQ(outcome.result->AdPlacements.size(), 1u) << unit;
        return outcome.result->AdPlacements.at(0);
    }
    // Reports each activity, then claims the reward; the outcome of the claim.
    backend::Outcome<backend::RewardAdActivityResult> View(const backend::AdPlacementDetails& p,
                                                           const std::vector<AdActivity>& activities) {
        for (AdActivity a : activities) {
            auto report = service->ReportAdActivity(ticket, {p.PlacementId, p.RewardId, a});
            // The streamed text is evaluated only when the check fails, so the error is not read
            // after a success.
            EXPECT_TRUE(report.ok()) << report.error->GenerateErrorReport();
        }
        return service->RewardAdActivity(ticket, {p.PlacementId, p.RewardId});
    }
    // Uses left on the first entry with this item id. An item without a use count reads as 0, the
    // same as one not held.
    int32_t Held(const std::string& itemId) {
        for (const auto& item : Items(ticket))
            if (item.ItemId == itemId) return item.RemainingUses.value_or(0);
        return 0;
    }
    // A statistic missing from the answer reads as 0, so tests can compare before the first
    // reward.
    int32_t Stat(const std::string& name) {
        auto s = service->GetPlayerStatistics(ticket, {{name}}).result->Statistics;
        return s.empty() ? 0 : s[0].Value;
    }
    std::string ticket;
};

TEST_F(AdPlacements, EveryRewardIdentifierHasAPlacement) {
    for (int id = 10001; id <= 10008; ++id) {
        const auto p = Placement(std::to_string(id));
        EXPECT_EQ(p.AdUnitId, std::to_string(id));
        EXPECT_FALSE(p.PlacementId.empty());
        EXPECT_FALSE(p.RewardId.empty());
    }
    // An unknown unit is no error: the call succeeds with an empty list.
    EXPECT_TRUE(service->GetAdPlacements(ticket, {"99999"}).result->AdPlacements.empty());
}

TEST_F(AdPlacements, AWatchedVideoGrantsItsItemsAndRaisesItsStatisticOnce) {
    const auto gift = Placement("10005");
    auto reward = View(gift, {AdActivity::Opened, AdActivity::Start, AdActivity::End});
    ASSERT_TRUE(reward.ok()) << reward.error->GenerateErrorReport();
    std::vector<std::string> items;
    for (const auto& item : reward.result->RewardResults.GrantedItems) items.push_back(item.ItemId);
    EXPECT_EQ(items, (std::vector<std::string>{"20001", "10004", "10003"}));
    EXPECT_EQ(reward.result->RewardResults.IncrementedStatistics.at("count_ad_new_gift_times"), 1);
    EXPECT_EQ(Stat("count_ad_new_gift_times"), 1);

    // No new view is reported here, so the refusal names the spent view. With a fresh view the
    // same gift fails with LimitExceeded instead, as the cap test shows.
    auto twice = service->RewardAdActivity(ticket, {gift.PlacementId, gift.RewardId});
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error->Error, ErrorCode::AdActivityRefused);
    EXPECT_NE(twice.error->GenerateErrorReport().find("already rewarded"), std::string::npos);

    const auto zen = Placement("10008");
    ASSERT_TRUE(View(zen, {AdActivity::Opened, AdActivity::Start, AdActivity::End, AdActivity::Closed}).ok());
    ASSERT_TRUE(View(zen, {AdActivity::Opened, AdActivity::Start, AdActivity::End}).ok());  // reward before the close
    EXPECT_EQ(Stat("count_ad_unlock_zen_times"), 2);
    EXPECT_EQ(service->adPlacements().CountStartedViews(zen.PlacementId), 2);
}

TEST_F(AdPlacements, RewardsWithoutAProperViewAreRefused) {
    const auto items = Placement("10002");
    // All these refusals share one error code, so `report` holds the part of the error text that
    // tells them apart.
    struct Case {
        const char* what;
        std::vector<AdActivity> activities;
        const char* report;
    } cases[] = {
        {"no view at all", {}, "no started view"},
        {"opened, never started", {AdActivity::Opened}, "no started view"},
        {"closed before its end", {AdActivity::Opened, AdActivity::Start, AdActivity::Closed}, "closed before its end"},
        {"started, its end never reported", {AdActivity::Opened, AdActivity::Start}, "has not reported its end"},
        {"started without being opened", {AdActivity::Start}, "has not reported its end"},
    };
    const size_t held = Items(ticket).size();
    for (const Case& c : cases) {
        auto outcome = View(items, c.activities);
        ASSERT_FALSE(outcome.ok()) << c.what;
        EXPECT_EQ(outcome.error->Error, ErrorCode::AdActivityRefused) << c.what;
        EXPECT_NE(outcome.error->GenerateErrorReport().find(c.report), std::string::npos) << c.what;
        // Ends whatever view the case left behind, so that the next case, and the lone End after
        // the loop, meet no open view. The outcome is ignored because some cases have nothing left
        // to close.
        service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::Closed});
    }
    EXPECT_EQ(Items(ticket).size(), held);
    // An end or close without a view, and an unknown placement, are refused too.
    EXPECT_FALSE(service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::End}).ok());
    EXPECT_FALSE(service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::Closed}).ok());
    EXPECT_EQ(service->ReportAdActivity(ticket, {"P00000", items.RewardId, AdActivity::Opened}).error->Error,
              ErrorCode::PlacementNotFound);
    EXPECT_EQ(service->RewardAdActivity(ticket, {items.PlacementId, "R10001"}).error->Error,
              ErrorCode::PlacementNotFound);  // a reward id of another placement
}

// The game-over gift needs no video, once for each game whose start the service counted; a
// claim without one, or a second claim for the same game, pays nothing.
TEST_F(AdPlacements, TheGameOverGiftIsPaidOncePerGameTheServiceSawStart) {
    const auto gift = Placement("10006");
    auto claim = [&] { return service->RewardAdActivity(ticket, {gift.PlacementId, gift.RewardId}); };
    auto startGame = [&] { ASSERT_TRUE(service->UpdatePlayerStatistics(ticket, {{{"count_play_times_start", 1}}}).ok()); };
    const int32_t held = Held("20001");
    // The cases run in order on one account, and unused starts do not add up: two starts followed
    // by two claims pay once, and the next game needs a start of its own.
    const struct {
        const char* what;
        int starts, claims, paid;
    } cases[] = {
        {"no game started", 0, 1, 0},
        {"one game, a hundred claims", 1, 100, 1},
        {"two starts before one game over", 2, 2, 1},
        {"the next game", 1, 1, 1},
    };
    int32_t paidSoFar = 0;
    for (const auto& c : cases) {
        for (int i = 0; i < c.starts; ++i) startGame();
        int paid = 0;
        for (int i = 0; i < c.claims; ++i) {
            auto outcome = claim();
            if (outcome.ok()) {
                ++paid;
                EXPECT_EQ(outcome.result->RewardResults.GrantedItems.size(), 2u) << c.what;
            } else {
                EXPECT_EQ(outcome.error->Error, ErrorCode::AdActivityRefused) << c.what;
            }
        }
        EXPECT_EQ(paid, c.paid) << c.what;
        paidSoFar += paid;
        // Each payment adds two uses of 20001, so the four cases leave held + 0, 2, 4 and 6.
        EXPECT_EQ(Held("20001"), held + 2 * paidSoFar) << c.what;
    }
    // The gift's own video (the larger gift) is paid for its view, without a game.
    ASSERT_TRUE(View(gift, {AdActivity::Opened, AdActivity::Start, AdActivity::End}).ok());
    // The view is spent and no new game has started, so neither way of earning the gift is open.
    EXPECT_FALSE(claim().ok());
    // Only the watched video counts as a view; the three gifts paid for games do not.
    EXPECT_EQ(service->adPlacements().CountStartedViews(gift.PlacementId), 1);
}

// Each placement pays at most its rewards of a day (UTC+8) and of the account's life; what is
// left shows with the placement.
TEST_F(AdPlacements, EachPlacementPaysUpToItsCaps) {
    const struct {
        const char* unit;
        int paidToday;   // then refused until the day turns
        int paidTomorrow;
    } cases[] = {
        {"10005", 1, 0},    // the new-player gift: once ever
        {"10008", 3, 0},    // Zen is unlocked by three videos
        {"10002", 20, 20},  // extra items: twenty a day
        {"10007", 20, 20},
    };
    const int64_t today = now;
    for (const auto& c : cases) {
        const auto p = Placement(c.unit);
        now = today;
        EXPECT_EQ(p.PlacementViewsRemaining, c.paidToday) << c.unit;
        // The reset minutes checked at the end agree: 16 * 60 = 960 from `today` to that midnight.
        const int64_t tomorrow = today + 16 * kHour;  // 00:00 of the next day in UTC+8
        for (const auto& [day, paid] : {std::pair{today, c.paidToday}, std::pair{tomorrow, c.paidTomorrow}}) {
            now = day;
            // A `paid` of 0 skips straight to the refused claim, which shows that a lifetime cap
            // outlasts the day.
            for (int i = 0; i < paid; ++i) {
                auto outcome = View(p, {AdActivity::Opened, AdActivity::Start, AdActivity::End, AdActivity::Closed});
                ASSERT_TRUE(outcome.ok()) << c.unit << " #" << i << ": " << outcome.error->GenerateErrorReport();
                // With three a day the claims leave 2, 1 and 0.
                EXPECT_EQ(outcome.result->PlacementViewsRemaining, paid - i - 1) << c.unit;
            }
            // Past the cap the view's reports are still accepted; only the claim is refused.
            auto over = View(p, {AdActivity::Opened, AdActivity::Start, AdActivity::End, AdActivity::Closed});
            ASSERT_FALSE(over.ok()) << c.unit;
            EXPECT_EQ(over.error->Error, ErrorCode::LimitExceeded) << c.unit;
            EXPECT_EQ(Placement(c.unit).PlacementViewsRemaining, 0) << c.unit;
        }
    }
    // The loop leaves the clock at tomorrow, and the reset minutes below are counted from today.
    now = today;
    EXPECT_EQ(Stat("count_ad_unlock_zen_times"), 3);
    EXPECT_EQ(Stat("count_ad_new_gift_times"), 1);
    EXPECT_EQ(Placement("10001").PlacementViewsResetMinutes, 16 * 60);
}

}  // namespace
}  // namespace backendtest
