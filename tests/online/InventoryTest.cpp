/*
 * Checks that the client's copy of a player's items stays in step with the backend while items are
 * consumed, containers are opened and calls fail. Tests act through account() and then compare the
 * local list with one read through Maker(), a separate way into the same service. Maker() also
 * plays another device: it changes the inventory behind the client's back, which makes the local
 * copy stale. Results are read after Settle(), and a callback that did not run shows as an empty
 * optional.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OnlineWorld.h"
#include "config/TbItem.h"
#include "platform/engine/Log.h"

namespace onlinetest {
namespace {

using Code = Config::ErrorCode;

// A returning player holding the starting items of a new account: 10000 x2, 10001 x2,
// 10002 x2, 10004 x1 and the gift container 20001 x1.
class InventoryFlow : public OnlineWorld {
protected:
    // Registering before the login makes this a returning player: Login() gives 0 and the
    // inventory is already loaded when a test begins.
    void SetUp() override {
        OnlineWorld::SetUp();
        Register();
        ASSERT_EQ(Login(), 0);
    }
    // The local copy as "id xcount", in package order.
    std::vector<std::string> Local() {
        std::vector<std::string> held;
        for (const auto& g : *account().player.package)
            held.push_back(std::to_string(g->goodsId) + " x" + std::to_string(g->count));
        return held;
    }
    // The backend's inventory in the same form.
    std::vector<std::string> Remote() {
        // Logs in as the same player but past the client, so a wrong local copy cannot hide here.
        // Both lists keep the order they are held in, so comparing them checks order as well as
        // counts.
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        std::vector<std::string> held;
        const auto outcome = maker->GetUserInventory(ticket, {});
        for (const auto& item : outcome.result->Inventory)
            held.push_back(item.ItemId + " x" + std::to_string(*item.RemainingUses));
        return held;
    }
    std::string InstanceOf(int32_t id) { return *account().player.packageMap->at(id)->ItemInstanceId; }
    // Runs ConsumeItemList; the code it completed with, or none.
    std::optional<Code> ConsumeList(const std::vector<int32_t>& ids) {
        std::vector<GoodsInfo> goods;
        for (int32_t id : ids) goods.push_back(GoodsInfo{id, 1, std::nullopt});
        std::optional<Code> code;
        account().ConsumeItemList(goods, [&](Code c) { code = c; });
        Settle();
        return code;
    }
};

const std::vector<std::string> kStart = {"10000 x2", "10001 x2", "10002 x2", "10004 x1", "20001 x1"};

TEST_F(InventoryFlow, LoadedAtLoginInTheBackendsOrder) {
    EXPECT_EQ(Local(), kStart);
    EXPECT_EQ(Remote(), kStart);
    // The list and the map must hold the same objects, not merely equal ones: a count changed
    // through one is then seen through the other.
    for (const auto& g : *account().player.package) EXPECT_EQ(account().player.packageMap->at(g->goodsId), g);
    // The picking screen's copy: skills only, and copies.
    auto clones = account().player.GetClonePackage();
    EXPECT_EQ(clones.size(), 4u);
    EXPECT_EQ(clones.count(20001), 0u);
    clones.at(10000).count = 0;
    EXPECT_EQ(account().player.packageMap->at(10000)->count, 2);
}

TEST_F(InventoryFlow, ChosenItemsAreConsumedOncePerInstance) {
    const struct {
        const char* name;
        std::vector<int32_t> chosen;
        std::vector<std::string> left;
    } cases[] = {
        {"nothing", {}, kStart},
        {"the same skill twice", {10000, 10000}, {"10001 x2", "10002 x2", "10004 x1", "20001 x1"}},
        {"three of two kinds", {10001, 10002, 10001}, {"10002 x1", "10004 x1", "20001 x1"}},
    };
    // The cases run on one account and build on each other. After the second, 10000 is gone; the
    // third takes two units of 10001, which empties it, and one of 10002, which leaves 10002 x1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Capture log;
        // Kept from before the call, because the log check needs the instance id of 10000 after
        // that item has left the package.
        const auto before = account().player.packageMap;
        EXPECT_EQ(ConsumeList(c.chosen), Code::Success);
        EXPECT_EQ(Local(), c.left);
        EXPECT_EQ(Remote(), c.left);
        // Picks out the case that chooses 10000 twice. The two choices must be added up to 2 units
        // against the one instance.
        if (c.chosen.size() == 2) {
            EXPECT_TRUE(log.Contains(*before->at(10000)->ItemInstanceId + " == 2"));
        }
        for (const auto& g : *account().player.package) EXPECT_EQ(account().player.packageMap->at(g->goodsId), g);
    }
}

TEST_F(InventoryFlow, AChoiceThatCannotBePaidWholePaysNothing) {
    const struct {
        const char* name;
        bool usedUpElsewhere;  // else the call fails
        std::vector<std::string> remote;
    } cases[] = {
        {"the call fails", false, kStart},
        {"the second item was used up elsewhere", true, {"10000 x2", "10002 x2", "10004 x1", "20001 x1"}},
    };
    // The order matters: the failed call changes nothing, so the second case still starts from
    // kStart. The second really uses up 10001 on the backend and leaves the local copy stale.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.usedUpElsewhere) {  // the local copy still offers 10001
            auto maker = Maker();
            ASSERT_TRUE(maker->ConsumeItem(MakerLogin(*maker, TapId()), {InstanceOf(10001), 2}).ok());
        } else {
            client().hooks().FailNext(backend::Operation::ConsumeItems);
        }
        account().SetLoading(true);
        // 10000 could be paid on its own in both cases, yet the backend must still hold both units
        // afterwards. The callback does not run on failure; the player sees the dialog instead.
        EXPECT_EQ(ConsumeList({10000, 10001}), std::nullopt);
        ASSERT_TRUE(account().dialog);
        EXPECT_NE(account().dialog->text.find("/Client/ConsumeItems"), std::string::npos) << account().dialog->text;
        EXPECT_FALSE(account().loadingShown);
        EXPECT_EQ(Remote(), c.remote);
        EXPECT_EQ(Local(), kStart);
        account().dialog.reset();
    }
    // The next consumption is not disturbed by the one that never finished.
    EXPECT_EQ(ConsumeList({10002}), Code::Success);
}

TEST_F(InventoryFlow, TwoConsumptionsOfOneInstanceNeitherLoseNorDuplicateAUnit) {
    for (double delay : {0.0, 0.05}) {
        SCOPED_TRACE(delay);
        client().hooks().Delay(backend::Operation::ConsumeItem, delay);
        // Each round empties an instance of two units, 2 - 1 - 1 = 0, so the second round needs
        // another kind. Both requests are made before Settle(), without waiting for the first to
        // finish.
        const int32_t id = delay == 0 ? 10001 : 10002;
        const std::string instance = InstanceOf(id);
        int done = 0;
        account().ConsumeItem(instance, 1, [&](Code) { ++done; });
        account().ConsumeItem(instance, 1, [&](Code) { ++done; });
        Settle();
        EXPECT_EQ(done, 2);
        EXPECT_EQ(account().player.packageMap->count(id), 0u);
        EXPECT_EQ(Local(), Remote());
    }
    // More than the instance holds: refused, nothing changes on either side.
    const std::string instance = InstanceOf(10000);
    bool called = false;
    account().ConsumeItem(instance, 3, [&](Code) { called = true; });
    Settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(account().dialog);
    EXPECT_EQ(account().player.packageMap->at(10000)->count, 2);
    EXPECT_EQ(Local(), Remote());
}

TEST_F(InventoryFlow, OpeningAContainerGrantsItsContentsAndShowsThem) {
    {  // two more gifts: three in all
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        backend::Database::Transaction tx(maker->database());
        const auto account_row = maker->accounts().FindByCustomId(TapId());
        // Granted straight into the backend, so the client still counts one gift until
        // GetCharacterInventory() below fetches all three.
        maker->inventory().Grant(account_row->id, "20001", 2, maker->Now());
        maker->database().ResetStatements();
        tx.Commit();
    }
    std::optional<Code> inventory;
    account().GetCharacterInventory([&](Code c) { inventory = c; });
    Settle();
    ASSERT_EQ(inventory, Code::Success);
    // Each opening uses up one container. At zero the kind leaves the map instead of staying with
    // a count of 0.
    for (int32_t left : {2, 1, 0}) {
        SCOPED_TRACE(left);
        std::optional<Code> code;
        account().UnlockContainer("20001", [&](Code c) { code = c; });
        Settle();
        EXPECT_EQ(code, Code::Success);
        EXPECT_EQ(account().player.packageMap->count(20001), left > 0 ? 1u : 0u);
        if (left > 0) {
            EXPECT_EQ(account().player.packageMap->at(20001)->count, left);
        }
        ASSERT_FALSE(goodsShown.empty());
        std::vector<int32_t> shown;
        for (const auto& g : goodsShown.back()) {
            shown.push_back(g.goodsId);
            EXPECT_EQ(g.count, 1);
            EXPECT_FALSE(g.ItemInstanceId);
        }
        EXPECT_EQ(shown, (std::vector<int32_t>{10000, 10003, 10004}));
    }
    // Held items went up by one each; the new kind was appended.
    EXPECT_EQ(Local(), (std::vector<std::string>{"10000 x5", "10001 x2", "10002 x2", "10004 x4", "10003 x3"}));
    // Three openings add 3 to each granted kind: 10000 goes from 2 to 5, 10004 from 1 to 4 and
    // 10003 from 0 to 3.
    EXPECT_EQ(Remote(), Local());
}

TEST_F(InventoryFlow, AMissingContainerIsRetriedOnceAfterAReloadThenReported) {
    {  // the gift was opened elsewhere: the local copy is out of date
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        ASSERT_TRUE(maker->UnlockContainerItem(ticket, {"20001"}).ok());
    }
    AccountSDK::enableWritePlayerEvent = true;  // the error reports reach the service
    std::optional<Code> code;
    account().UnlockContainer("20001", [&](Code c) { code = c; });
    Settle();
    EXPECT_FALSE(code);
    // One such report is counted for each retry allowed; the failure after the last retry goes to
    // the message checked next.
    EXPECT_EQ(CountStarting(ErrorReports(), "Deal!==="), size_t{AccountSDK::kMissingContainerRetries});
    EXPECT_NE(MessageShown().find("Missing container"), std::string::npos);
    EXPECT_EQ(account().player.packageMap->count(20001), 0u);  // the reload saw it gone
    EXPECT_EQ(Local(), Remote());

    // Another failure is reported at once, without a reload.
    client().hooks().FailNext(backend::Operation::UnlockContainerItem);
    account().UnlockContainer("20001", [&](Code c) { code = c; });
    Settle();
    EXPECT_FALSE(code);
    // The shorter prefix also matches the reports counted above, so an unchanged total shows that
    // this failure added none.
    EXPECT_EQ(CountStarting(ErrorReports(), "Deal!"), size_t{AccountSDK::kMissingContainerRetries});
}

TEST_F(InventoryFlow, AFailedReloadKeepsThePreviousCopy) {
    client().hooks().FailNext(backend::Operation::GetUserInventory);
    std::optional<Code> code;
    account().GetCharacterInventory([&](Code c) { code = c; });
    Settle();
    // Unlike a failed consumption, a failed reload does run the callback, with CommonError, so
    // whoever waits for the inventory gets an answer.
    EXPECT_EQ(code, Code::CommonError);
    EXPECT_EQ(Local(), kStart);
    EXPECT_TRUE(account().dialog);
}

}  // namespace
}  // namespace onlinetest
