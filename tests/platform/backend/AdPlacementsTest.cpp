/*
 * Checks the server side of rewarded ads: which views earn a reward, what is granted, and which
 * claims are refused. Each test logs in a player, looks up a placement by its ad unit, reports the
 * steps of a view and then claims. The order of reports matters, because a claim is judged by the
 * view reported before it. Grants are read back through the claim's result, the player's
 * statistics and the inventory.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"

namespace backendtest {
namespace {

using backend::AdActivity;
using backend::ErrorCode;

class AdPlacements : public ServiceFixture {
protected:
    // The base set-up comes first, then the login whose ticket goes with each request.
    void SetUp() override {
        ServiceFixture::SetUp();
        ticket = Login("tap-1");
    }
    backend::AdPlacementDetails Placement(const std::string& unit) {
        auto outcome = service->GetAdPlacements(ticket, {unit});
        EXPECT_TRUE(outcome.ok());
        EXPECT_EQ(outcome.result->AdPlacements.size(), 1u) << unit;
        // at() throws on an empty list, so a missing placement fails the test instead of reading
        // past the end.
        return outcome.result->AdPlacements.at(0);
    }
    // Reports each activity, then claims the reward; the outcome of the claim.
    backend::Outcome<backend::RewardAdActivityResult> View(const backend::AdPlacementDetails& p,
                                                           const std::vector<AdActivity>& activities) {
        for (AdActivity a : activities) {
            // Each report must be accepted. The error is read only when the check fails, since the
            // streamed message is not evaluated otherwise.
            auto report = service->ReportAdActivity(ticket, {p.PlacementId, p.RewardId, a});
            EXPECT_TRUE(report.ok()) << report.error->GenerateErrorReport();
        }
        return service->RewardAdActivity(ticket, {p.PlacementId, p.RewardId});
    }
    // A statistic that has not been raised yet is missing from the answer and counts as 0.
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
    // An unknown ad unit gives an empty list, not an error.
    EXPECT_TRUE(service->GetAdPlacements(ticket, {"99999"}).result->AdPlacements.empty());
}

TEST_F(AdPlacements, AWatchedVideoGrantsItsItemsAndRaisesItsStatisticOnce) {
    const auto gift = Placement("10005");
    auto reward = View(gift, {AdActivity::Opened, AdActivity::Start, AdActivity::End});
    ASSERT_TRUE(reward.ok()) << reward.error->GenerateErrorReport();
    std::vector<std::string> items;
    for (const auto& item : reward.result->RewardResults.GrantedItems) items.push_back(item.ItemId);
    // The order of the granted items is checked as well as their ids.
    EXPECT_EQ(items, (std::vector<std::string>{"20001", "10004", "10003"}));
    EXPECT_EQ(reward.result->RewardResults.IncrementedStatistics.at("count_ad_new_gift_times"), 1);
    EXPECT_EQ(Stat("count_ad_new_gift_times"), 1);

    // One view pays once: a second claim without a new view is refused.
    auto twice = service->RewardAdActivity(ticket, {gift.PlacementId, gift.RewardId});
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error->Error, ErrorCode::AdActivityRefused);
    EXPECT_NE(twice.error->GenerateErrorReport().find("already rewarded"), std::string::npos);

    const auto zen = Placement("10008");
    ASSERT_TRUE(View(zen, {AdActivity::Opened, AdActivity::Start, AdActivity::End, AdActivity::Closed}).ok());
    // Opening again begins a new view, which can be rewarded although the previous one already
    // was. Having started is enough for the claim.
    ASSERT_TRUE(View(zen, {AdActivity::Opened, AdActivity::Start}).ok());  // reward before the end and close
    EXPECT_EQ(Stat("count_ad_unlock_zen_times"), 2);
    EXPECT_EQ(service->adPlacements().CountStartedViews(zen.PlacementId), 2);
}

TEST_F(AdPlacements, RewardsWithoutAProperViewAreRefused) {
    const auto items = Placement("10002");
    struct Case {
        const char* what;
        std::vector<AdActivity> activities;
        const char* report;
    } cases[] = {
        {"no view at all", {}, "no started view"},
        {"opened, never started", {AdActivity::Opened}, "no started view"},
        {"closed before its end", {AdActivity::Opened, AdActivity::Start, AdActivity::Closed}, "closed before its end"},
    };
    // Counted before the refused claims, to show afterwards that none of them added an item.
    const size_t held = Items(ticket).size();
    for (const Case& c : cases) {
        auto outcome = View(items, c.activities);
        ASSERT_FALSE(outcome.ok()) << c.what;
        EXPECT_EQ(outcome.error->Error, ErrorCode::AdActivityRefused) << c.what;
        EXPECT_NE(outcome.error->GenerateErrorReport().find(c.report), std::string::npos) << c.what;
        // Ends the view that the opened-only case leaves behind, so it cannot affect the next
        // case. The result is ignored because the other cases have no open view, and a close is
        // then refused.
        service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::Closed});
    }
    EXPECT_EQ(Items(ticket).size(), held);
    // An end or close without a view, and an unknown placement, are refused too.
    EXPECT_FALSE(service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::End}).ok());
    EXPECT_FALSE(service->ReportAdActivity(ticket, {items.PlacementId, items.RewardId, AdActivity::Closed}).ok());
    // The placement id is checked even when the reward id is a real one.
    EXPECT_EQ(service->ReportAdActivity(ticket, {"P00000", items.RewardId, AdActivity::Opened}).error->Error,
              ErrorCode::PlacementNotFound);
    EXPECT_EQ(service->RewardAdActivity(ticket, {items.PlacementId, "R10001"}).error->Error,
              ErrorCode::PlacementNotFound);  // a reward id of another placement
}

TEST_F(AdPlacements, TheGameOverGiftNeedsNoVideo) {
    const auto gift = Placement("10006");
    // Two claims in a row with no activity reported: this placement is bound neither to a view nor
    // to one reward per view.
    for (int i = 0; i < 2; ++i) {
        auto reward = service->RewardAdActivity(ticket, {gift.PlacementId, gift.RewardId});
        ASSERT_TRUE(reward.ok());
        EXPECT_EQ(reward.result->RewardResults.GrantedItems.size(), 2u);
    }
    for (const auto& item : Items(ticket))
        if (item.ItemId == "20001") {
            EXPECT_EQ(item.RemainingUses, 5);
        }
}

}  // namespace
}  // namespace backendtest
