/*
 * Checks without a world or a service how PlayerData turns the backend's item rows into a held
 * inventory, and how DailyRecord reads and rewrites its per-day counts. Each test starts from its
 * own PlayerData or record text, so order between them does not matter. The inventory has two
 * views, the ordered package and the packageMap keyed by goods id, which must change together.
 */
#include <gtest/gtest.h>

#include "online/DailyRecord.h"
#include "online/PlayerData.h"

namespace {

backend::ItemInstance Instance(const std::string& id, const std::string& instance, std::optional<int32_t> uses) {
    backend::ItemInstance item;
    item.ItemId = id;
    item.ItemInstanceId = instance;
    item.RemainingUses = uses;
    return item;
}

// Shows the list view in its own order. It dereferences package, which is unset until the first
// LoadPackage.
std::vector<std::string> Held(const PlayerData& p) {
    std::vector<std::string> held;
    for (const auto& g : *p.package) held.push_back(std::to_string(g->goodsId) + " x" + std::to_string(g->count));
    return held;
}

TEST(PlayerData, KeepsTheBackendsCountsInBothViews) {
    PlayerData p;
    EXPECT_FALSE(p.package);
    p.LoadPackage({Instance("10000", "a", 3), Instance("20001", "b", 1), Instance("bad", "c", 1),
                   Instance("10001", "d", std::nullopt)});
    EXPECT_EQ(Held(p), (std::vector<std::string>{"10000 x3", "20001 x1"}));  // the last two cannot be held
    // The second argument is the count that remains, not the amount to take: 3 becomes 1 here, and
    // 0 below drops the item.
    p.RemoveItemByInstanceId("a", 1);
    EXPECT_EQ(p.packageMap->at(10000)->count, 1);
    p.RemoveItemByInstanceId("nobody", 0);
    p.RemoveItemByInstanceId("a", 0);
    EXPECT_EQ(Held(p), (std::vector<std::string>{"20001 x1"}));
    EXPECT_EQ(p.packageMap->count(10000), 0u);
    p.RemoveOneItemByInstanceId("b");
    EXPECT_TRUE(p.package->empty());
    EXPECT_TRUE(p.packageMap->empty());
}

TEST(PlayerData, GrantsRaiseHeldItemsByOneAndAppendNewOnes) {
    PlayerData p;
    p.LoadPackage({Instance("10000", "a", 2), Instance("20001", "b", 3)});
    p.RemoveOneItemByInstanceId("b");
    // Held items match by goods id, not instance: "other" raises the 2 held under "a" to 3.
    p.AddItemByContainer({Instance("10000", "other", 1), Instance("10003", "n", 1)});
    backend::AdRewardResults reward;
    // Two uses on one held item give 2, so the uses are not added.
    reward.GrantedItems = {Instance("10003", "n", 2)};
    p.AddItemByReward(reward);
    EXPECT_EQ(Held(p), (std::vector<std::string>{"10000 x3", "20001 x2", "10003 x2"}));
    EXPECT_EQ(*p.packageMap->at(10003)->ItemInstanceId, "n");
}

TEST(PlayerData, RemembersRewardedGamesForTheRun) {
    PlayerData p;
    EXPECT_FALSE(p.CheckGuid("g1"));
    p.GameEnd("g1");
    EXPECT_TRUE(p.CheckGuid("g1"));
    EXPECT_FALSE(p.CheckGuid("g2"));
}

TEST(DailyRecord, TodaysCountsArePlainWholeNumbers) {
    const struct {
        const char* value;
        std::optional<int32_t> left;
    } cases[] = {
        {"2", 2}, {"0", 0}, {"-1", {}}, {"1.0", {}}, {"1e0", {}}, {"\"2\"", {}}, {"2147483648", {}}, {"null", {}},
    };
    for (const auto& c : cases) {
        const auto record = DailyRecord::Parse(std::string(R"({"daily_left_count":{"20240201":)") + c.value + "}}");
        ASSERT_TRUE(record) << c.value;
        EXPECT_EQ(DailyRecord::Today(*record, DailyRecord::kLeft, "20240201"), c.left) << c.value;
        EXPECT_EQ(DailyRecord::Today(*record, DailyRecord::kLeft, "20240202"), std::nullopt);
    }
    EXPECT_FALSE(DailyRecord::Parse("[1]"));
    EXPECT_FALSE(DailyRecord::Parse("{"));
    auto record = *DailyRecord::Parse(R"({"daily_left_count":{"20240131":1},"other":{"x":1}})");
    // Writing a day drops the earlier days, while unrelated keys stay.
    DailyRecord::Replace(record, DailyRecord::kLeft, "20240201", 5);
    EXPECT_EQ(record.dump(), R"({"other":{"x":1},"daily_left_count":{"20240201":5}})");
}

}  // namespace
