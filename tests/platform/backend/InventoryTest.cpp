/*
 * Checks the service's inventory rules by calling it directly, without HTTP: the starting items,
 * using up items singly or as a list, and opening containers. The tests log in, act through the
 * service and compare the inventory before and after as short strings such as "10000 x2". Refused
 * calls are checked for their error code and for leaving the inventory as it was. The expected
 * lists depend on the seed catalogue and on inventory order, so a change to either shows up here.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"

namespace backendtest {
namespace {

using backend::ErrorCode;

class Inventory : public ServiceFixture {
protected:
    // "ItemId x RemainingUses" of each instance, in inventory order.
    std::vector<std::string> Held(const std::string& ticket) {
        // RemainingUses is dereferenced unchecked, so every item held must have a count.
        std::vector<std::string> held;
        for (const auto& item : Items(ticket))
            held.push_back(item.ItemId + " x" + std::to_string(*item.RemainingUses));
        return held;
    }
    std::string InstanceOf(const std::string& ticket, const std::string& itemId) {
        // Gives the first match, or an empty string when the item is not held, which the tests use
        // to see that an instance is gone.
        for (const auto& item : Items(ticket))
            if (item.ItemId == itemId) return item.ItemInstanceId;
        return {};
    }
};

TEST_F(Inventory, ANewAccountStartsWithTheSeedItemsAndTheyStack) {
    const std::string t = Login("tap-1");
    // Two uses of an item are one entry with x2, not two entries.
    EXPECT_EQ(Held(t), (std::vector<std::string>{"10000 x2", "10001 x2", "10002 x2", "10004 x1", "20001 x1"}));
    const auto item = Items(t)[0];
    EXPECT_EQ(item.ItemClass, "skill");
    EXPECT_EQ(item.DisplayName, "圆形炸弹");
    EXPECT_EQ(item.PurchaseDate, kFeb25Utc);
    Login("tap-1");  // a returning player gets nothing more
    EXPECT_EQ(Held(t).size(), 5u);
}

TEST_F(Inventory, ConsumeTakesUsesAndRefusesMoreThanTheInstanceHas) {
    const std::string t = Login("tap-1"), other = Login("tap-2");
    const std::string bombs = InstanceOf(t, "10000");
    // Takes the bombs from 2 uses to 1, so the request for 2 in the first refused case is one too
    // many.
    auto one = service->ConsumeItem(t, {bombs, 1});
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.result->ItemInstanceId, bombs);
    EXPECT_EQ(one.result->RemainingUses, 1);

    struct Case {
        std::string ticket, instance;
        int32_t count;
        ErrorCode code;
    } refused[] = {
        {t, bombs, 2, ErrorCode::NoRemainingUses},
        {t, bombs, 0, ErrorCode::InvalidParams},
        {t, bombs, -1, ErrorCode::InvalidParams},
        {t, "NOSUCHINSTANCE", 1, ErrorCode::ItemNotFound},
        {other, bombs, 1, ErrorCode::ItemNotFound},  // another player's instance
    };
    for (const Case& c : refused) {
        // Another player's instance gets the same ItemNotFound as an id that does not exist.
        auto outcome = service->ConsumeItem(c.ticket, {c.instance, c.count});
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->Error, c.code) << outcome.error->GenerateErrorReport();
    }
    EXPECT_EQ(Held(t)[0], "10000 x1");  // nothing lost to the refusals

    // Taking exactly what is left is allowed: the answer reports 0 uses, and the instance is then
    // removed.
    auto last = service->ConsumeItem(t, {bombs, 1});
    EXPECT_EQ(last.result->RemainingUses, 0);
    EXPECT_EQ(InstanceOf(t, "10000"), "");  // an instance with no uses left is gone
}

TEST_F(Inventory, ConsumeItemsPaysTheWholeListOrNothing) {
    const std::string t = Login("tap-1"), other = Login("tap-2");
    const std::string bombs = InstanceOf(t, "10000"), bands = InstanceOf(t, "10001");
    const std::string theirs = InstanceOf(other, "10000");
    const auto start = Held(t);
    using Items = std::vector<backend::ConsumeItemRequest>;
    Items oversized;
    // `<=` makes the list one longer than the limit: a limit of 3 would give four entries,
    // instance0 to instance3. None of these ids exists, yet InvalidParams is expected and not
    // ItemNotFound, so the length has to be judged before the ids are looked up.
    for (size_t i = 0; i <= backend::kMaxConsumeItems; ++i) oversized.push_back({"instance" + std::to_string(i), 1});

    // Many cases put a valid use of `bands` before the bad entry, so a payment made entry by entry
    // would show as "10001 x1". The instance named twice asks for 1 + 1 = 2 uses, which it has, so
    // it is refused for the repetition and not for a shortage. In the last case the items are fine
    // and the data is too long, so the data's refusal has to keep the items from being paid too.
    const struct {
        const char* name;
        std::string ticket;
        Items items;
        std::map<std::string, std::string> data;
        ErrorCode code;
    } refused[] = {
        {"no session", "", {{bands, 1}}, {}, ErrorCode::NotAuthenticated},
        {"an empty list", t, {}, {}, ErrorCode::InvalidParams},
        {"an oversized list", t, oversized, {}, ErrorCode::InvalidParams},
        {"a count of 0", t, {{bands, 1}, {bombs, 0}}, {}, ErrorCode::InvalidParams},
        {"a negative count", t, {{bands, 1}, {bombs, -1}}, {}, ErrorCode::InvalidParams},
        {"more than the instance holds", t, {{bands, 1}, {bombs, 3}}, {}, ErrorCode::NoRemainingUses},
        {"an unknown instance", t, {{bands, 1}, {"NOSUCHINSTANCE", 1}}, {}, ErrorCode::ItemNotFound},
        {"another player's instance", t, {{bands, 1}, {theirs, 1}}, {}, ErrorCode::ItemNotFound},
        {"one instance twice", t, {{bombs, 1}, {bombs, 1}}, {}, ErrorCode::InvalidParams},
        {"user data refused", t, {{bands, 1}}, {{"PlayerData", std::string(30001, 'x')}}, ErrorCode::InvalidParams},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto outcome = service->ConsumeItems(c.ticket, {c.items, c.data});
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->Error, c.code) << outcome.error->GenerateErrorReport();
        EXPECT_EQ(outcome.error->ApiEndpoint, "/Client/ConsumeItems");
        EXPECT_EQ(Held(t), start);  // not even the entries before the refused one
    }
    EXPECT_EQ(Held(other)[0], "10000 x2");
    // The data refused in the last case was not stored either.
    EXPECT_TRUE(service->GetUserData(t, {}).result->Data.empty());

    // Each instance's remaining uses in the order asked, and the data in the same write.
    auto paid = service->ConsumeItems(t, {{{bands, 2}, {bombs, 1}}, {{"PlayerData", "{}"}}});
    ASSERT_TRUE(paid.ok()) << paid.error->GenerateErrorReport();
    ASSERT_EQ(paid.result->Items.size(), 2u);
    EXPECT_EQ(paid.result->Items[0].ItemInstanceId, bands);
    // Two of two bands are used, which leaves 0 and removes the entry from the list below; the
    // bombs go from 2 to 1.
    EXPECT_EQ(paid.result->Items[0].RemainingUses, 0);
    EXPECT_EQ(paid.result->Items[1].ItemInstanceId, bombs);
    EXPECT_EQ(paid.result->Items[1].RemainingUses, 1);
    // The payment returns the version that a separate read of the user data gives.
    EXPECT_EQ(paid.result->DataVersion, service->GetUserData(t, {}).result->DataVersion);
    EXPECT_EQ(service->GetUserData(t, {}).result->Data.at("PlayerData").Value, "{}");
    EXPECT_EQ(Held(t), (std::vector<std::string>{"10000 x1", "10002 x2", "10004 x1", "20001 x1"}));
    EXPECT_FALSE(service->ConsumeItems(t, {{{bombs, 1}}, {}}).result->DataVersion);  // no data: none written
}

TEST_F(Inventory, UnlockingAContainerTakesOneAndGrantsItsContents) {
    const std::string t = Login("tap-1");
    service->inventory().Grant(1, "20001", 2, now);  // the account's row id is 1: three gifts now
    // Taken after the grant: the two gifts were added to the one held, so this one instance has 3
    // uses.
    const std::string gift = InstanceOf(t, "20001");
    auto opened = service->UnlockContainerItem(t, {"20001"});
    ASSERT_TRUE(opened.ok()) << opened.error->GenerateErrorReport();
    // Asked for by item id, the service picks the instance itself and says which one it opened.
    EXPECT_EQ(opened.result->UnlockedItemInstanceId, gift);
    std::vector<std::string> granted;
    for (const auto& item : opened.result->GrantedItems) granted.push_back(item.ItemId);
    EXPECT_EQ(granted, (std::vector<std::string>{"10000", "10003", "10004"}));
    EXPECT_EQ(opened.result->GrantedItems[0].ItemInstanceId, InstanceOf(t, "10000"));  // stacked
    EXPECT_EQ(opened.result->GrantedItems[0].UsesIncrementedBy, 1);
    // One gift of three is used. The contents add 1 to 10000 (2 to 3) and 1 to 10004 (1 to 2),
    // while 10003 was not held before and becomes a new entry at the end.
    EXPECT_EQ(Held(t), (std::vector<std::string>{"10000 x3", "10001 x2", "10002 x2", "10004 x2", "20001 x2",
                                                 "10003 x1"}));

    // The two remaining gifts are opened, one by instance id and one by item id, which takes the
    // stack from 2 to 0 and removes it.
    ASSERT_TRUE(service->UnlockContainerInstance(t, {gift}).ok());
    ASSERT_TRUE(service->UnlockContainerItem(t, {"20001"}).ok());
    EXPECT_EQ(InstanceOf(t, "20001"), "");
    auto missing = service->UnlockContainerItem(t, {"20001"});
    ASSERT_FALSE(missing.ok());
    // 20001 is still a known container that the player no longer holds. That differs from an item
    // that is no container (InvalidParams) and from an id the catalogue does not have
    // (ItemNotInCatalog), both checked below.
    EXPECT_EQ(missing.error->Error, ErrorCode::ContainerNotFound);
    EXPECT_NE(missing.error->GenerateErrorReport().find("Missing container"), std::string::npos);
    auto missingInstance = service->UnlockContainerInstance(t, {gift});
    EXPECT_NE(missingInstance.error->GenerateErrorReport().find("Missing container"), std::string::npos);

    EXPECT_EQ(service->UnlockContainerItem(t, {"10001"}).error->Error, ErrorCode::InvalidParams);  // a skill
    EXPECT_EQ(service->UnlockContainerInstance(t, {InstanceOf(t, "10001")}).error->Error, ErrorCode::InvalidParams);
    EXPECT_EQ(service->UnlockContainerItem(t, {"77777"}).error->Error, ErrorCode::ItemNotInCatalog);
    // The two attempts to open the skill took none of its uses.
    EXPECT_EQ(Held(t)[1], "10001 x2");
}

}  // namespace
}  // namespace backendtest
