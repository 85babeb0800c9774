/*
 * Checks how a player's daily tries are read at login, spent, topped up and written back to the
 * backend, with the service clock held on one day. Each test stores a record through a separate
 * client, starts the program anew and logs in, then compares the local counters with what the
 * backend holds. The record keeps the tries left and the tries added under today's date, and a day
 * without a valid entry starts with 2 and 0. The data version tells whether anything was written
 * at all.
 */
#include <gtest/gtest.h>

#include "OnlineWorld.h"

namespace onlinetest {
namespace {

using Code = Config::ErrorCode;

// 2024-02-01 08:00 in UTC+8.
constexpr int64_t kFeb1Utc = 1706745600000;

// A returning player's daily-tries record on 1 February 2024.
class DailyTries : public OnlineWorld {
protected:
    // Registers the player once; LoginWith can then run several times in a test for the same
    // player.
    void SetUp() override {
        OnlineWorld::SetUp();
        Register();
    }
    // Puts `record` under "PlayerData" (none: removes it), then starts the program and logs in.
    void LoginWith(const std::optional<std::string>& record) {
        {
            // The inner block ends this helper client before the program under test is built.
            auto maker = Maker();
            const std::string ticket = MakerLogin(*maker, TapId());
            backend::UpdateUserDataRequest r;
            if (record) r.Data["PlayerData"] = *record;
            else r.KeysToRemove = {"PlayerData"};
            // Stored before the login, because the login itself reads the record and may rewrite
            // it.
            ASSERT_TRUE(maker->UpdateUserData(ticket, r).ok());
        }
        Build();
        // Has to come between Build and Login: the new client needs the fixed clock before login
        // looks for today's entry.
        client().SetServiceClock([] { return kFeb1Utc; });
        ASSERT_EQ(Login(), 0);
    }
    // The record on the backend, and its data version.
    std::pair<std::string, int64_t> Stored() {
        // Reads through its own login, so the result is what the backend holds and not the
        // program's local copy.
        auto maker = Maker();
        const std::string ticket = MakerLogin(*maker, TapId());
        const auto r = maker->GetUserData(ticket, {{"PlayerData"}}).result;
        const auto it = r->Data.find("PlayerData");
        // A missing record gives an empty string. The version grows with each write, so an equal
        // version means that nothing was written.
        return {it == r->Data.end() ? "" : it->second.Value, r->DataVersion};
    }
    // Runs one account operation to its end. An empty result means that the callback was never
    // called, which is how some failures show.
    std::optional<Code> Run(void (AccountSDK::*op)(SdkCallback)) {
        std::optional<Code> code;
        (account().*op)([&](Code c) { code = c; });
        // The callback writes to the local variable, so it has to run before the return.
        Settle();
        return code;
    }
};

// Yesterday's entries are dropped, not carried over: 1 left and 3 added become 2 and 0. Other
// members keep their order, and the two counters move to the end.
TEST_F(DailyTries, ANewDayIsWrittenBackWithTodayOnlyAndTheOtherMembersKept) {
    LoginWith(R"({"other":1,"daily_left_count":{"20240131":1},"daily_add_count":{"20240131":3},"tail":"x"})");
    EXPECT_EQ(account().player.leftCount, 2);
    EXPECT_EQ(account().player.addCount, 0);
    EXPECT_EQ(Stored().first,
              R"({"other":1,"tail":"x","daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})");
}

TEST_F(DailyTries, TodaysCountersAreReadAndNothingIsWritten) {
    const std::string today = R"({"daily_left_count":{"20240201":1},"daily_add_count":{"20240201":3}})";
    LoginWith(today);
    EXPECT_EQ(account().player.leftCount, 1);
    EXPECT_EQ(account().player.addCount, 3);
    // The text is compared exactly, so even a rewrite with the members in another order would
    // show.
    const auto [value, version] = Stored();
    EXPECT_EQ(value, today);
    std::optional<Code> code;
    account().GetPlayerDataJson([&](Code c) { code = c; });
    Settle();
    EXPECT_EQ(code, Code::Success);
    // Reading again on the same day must not write either, hence the same version.
    EXPECT_EQ(Stored().second, version);
}

// One bad counter resets both: in the last case the valid 1 is lost because the added count is a
// string, yet the unrelated member k survives. A record that is no JSON object has no members to
// keep.
TEST_F(DailyTries, AMalformedRecordCountsAsANewDay) {
    const struct {
        std::optional<std::string> record;
        std::string written;
    } cases[] = {
        {std::nullopt, R"({"daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})"},
        {"not json", R"({"daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})"},
        {"[1,2]", R"({"daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})"},
        {R"({"daily_left_count":{"20240201":-1},"daily_add_count":{"20240201":0}})",
         R"({"daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})"},
        {R"({"daily_left_count":{"20240201":1},"daily_add_count":"3","k":[]})",
         R"({"k":[],"daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.value_or("no record"));
        // Replaces the previous case's record and restarts the program, so no counters carry over.
        LoginWith(c.record);
        EXPECT_EQ(account().player.leftCount, 2);
        EXPECT_EQ(account().player.addCount, 0);
        EXPECT_EQ(Stored().first, c.written);
    }
}

TEST_F(DailyTries, StartingADailyGameUsesATryUntilNoneIsLeft) {
    LoginWith(R"({"daily_left_count":{"20240201":1},"daily_add_count":{"20240201":0}})");
    EXPECT_EQ(Run(&AccountSDK::StartDailyCount), Code::Success);
    EXPECT_EQ(account().player.leftCount, 0);
    const auto [value, version] = Stored();
    // Only the spent counter is rewritten, which moves it behind the untouched one.
    EXPECT_EQ(value, R"({"daily_add_count":{"20240201":0},"daily_left_count":{"20240201":0}})");
    EXPECT_EQ(Run(&AccountSDK::StartDailyCount), Code::ConutNot);
    // With 0 left the start is refused before any write, so the version stays.
    EXPECT_EQ(Stored().second, version);  // nothing written
    // A refused start must also end the wait, or the account would still count as busy.
    EXPECT_FALSE(account().waitCallBack);

    // Three more tries from a video.
    EXPECT_EQ(Run(&AccountSDK::AddDailyCount), Code::Success);
    // The 3 tries are added to both counters: 0 left becomes 3, and 0 added becomes 3.
    EXPECT_EQ(account().player.leftCount, 3);
    EXPECT_EQ(account().player.addCount, 3);
    EXPECT_EQ(Stored().first, R"({"daily_left_count":{"20240201":3},"daily_add_count":{"20240201":3}})");
}

TEST_F(DailyTries, WithoutAnEntryForTodayBothStartFromTheBaseTries) {
    const struct {
        void (AccountSDK::*op)(SdkCallback);
        // From the base of 2, a start leaves 2 - 1 = 1 and a video gives 2 + 3 = 5. The local
        // count of 1 would give 0 and 4 instead, so these values show that the backend's record
        // decides.
        int32_t left, add;
    } cases[] = {{&AccountSDK::StartDailyCount, 1, 0}, {&AccountSDK::AddDailyCount, 5, 3}};
    for (const auto& c : cases) {
        LoginWith(R"({"daily_left_count":{"20240201":1},"daily_add_count":{"20240201":0}})");
        // Someone else's old record by now: yesterday's date.
        {
            auto maker = Maker();
            const std::string ticket = MakerLogin(*maker, TapId());
            backend::UpdateUserDataRequest r;
            // Changed behind the running program, whose own counters still come from the login.
            r.Data["PlayerData"] = R"({"daily_left_count":{"20240131":0}})";
            ASSERT_TRUE(maker->UpdateUserData(ticket, r).ok());
        }
        EXPECT_EQ(Run(c.op), Code::Success);
        EXPECT_EQ(account().player.leftCount, c.left);
        EXPECT_EQ(account().player.addCount, c.add);
        EXPECT_EQ(Stored().first, R"({"daily_left_count":{"20240201":)" + std::to_string(c.left) +
                                      R"(},"daily_add_count":{"20240201":)" + std::to_string(c.add) + "}}");
    }
}

TEST_F(DailyTries, ATryAndTheChosenItemsArePaidInOneWriteOrNotAtAll) {
    LoginWith(R"({"daily_left_count":{"20240201":1},"daily_add_count":{"20240201":0}})");
    // Lists the backend's inventory as item and remaining uses, to compare with the local package.
    const auto held = [&] {
        std::vector<std::string> rows;
        auto maker = Maker();
        const auto inventory = maker->GetUserInventory(MakerLogin(*maker, TapId()), {});
        for (const auto& item : inventory.result->Inventory)
            rows.push_back(item.ItemId + " x" + std::to_string(*item.RemainingUses));
        return rows;
    };
    const auto start = [&] {
        std::optional<Code> code;
        account().StartDailyCountWithItems({{10000, 1, std::nullopt}, {10001, 1, std::nullopt}},
                                           [&](Code c) { code = c; });
        Settle();
        return code;
    };
    const auto before = Stored();
    const auto items = held();

    // The write fails: neither is paid, and the local counters are as they were.
    client().hooks().FailNext(backend::Operation::ConsumeItems);
    // The callback is not called on this failure; the dialog is the only sign.
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_TRUE(account().dialog);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(held(), items);
    EXPECT_EQ(account().player.leftCount, 1);
    EXPECT_EQ(account().player.packageMap->at(10000)->count, 2);

    // Both, in one write.
    EXPECT_EQ(start(), Code::Success);
    EXPECT_EQ(account().player.leftCount, 0);
    const std::string used = R"({"daily_add_count":{"20240201":0},"daily_left_count":{"20240201":0}})";
    // The version rises by exactly one, so the try was not written separately from the items.
    EXPECT_EQ(Stored(), std::pair(used, before.second + 1));
    EXPECT_EQ(held(), (std::vector<std::string>{"10000 x1", "10001 x1", "10002 x2", "10004 x1", "20001 x1"}));
    EXPECT_EQ(account().player.packageMap->at(10000)->count, 1);

    // No try left: nothing is paid or written.
    EXPECT_EQ(start(), Code::ConutNot);
    EXPECT_EQ(Stored().second, before.second + 1);
    EXPECT_EQ(held(), (std::vector<std::string>{"10000 x1", "10001 x1", "10002 x2", "10004 x1", "20001 x1"}));
}

TEST_F(DailyTries, FailedReadsAndWrites) {
    LoginWith(R"({"daily_left_count":{"20240201":2},"daily_add_count":{"20240201":0}})");
    // A failed read: the counters stay; the read's code is passed on, the two updates stop.
    for (auto op : {&AccountSDK::GetPlayerDataJson, &AccountSDK::StartDailyCount, &AccountSDK::AddDailyCount}) {
        // Armed again for each operation, as it fails only the next read.
        client().hooks().FailNext(backend::Operation::GetUserData);
        const auto code = Run(op);
        // Only the plain read reports CommonError to its caller; the two updates end without
        // calling back.
        EXPECT_EQ(code, op == &AccountSDK::GetPlayerDataJson ? std::optional(Code::CommonError) : std::nullopt);
        EXPECT_EQ(account().player.leftCount, 2);
        EXPECT_TRUE(account().dialog);
    }
    // A failed write-back: the try is used locally and the backend keeps its record.
    const auto before = Stored();
    client().hooks().FailNext(backend::Operation::UpdateUserData);
    // Unlike the start with items, this one reports success although the write failed: the local
    // count drops from 2 to 1 while the backend still has 2.
    EXPECT_EQ(Run(&AccountSDK::StartDailyCount), Code::Success);
    EXPECT_EQ(account().player.leftCount, 1);
    EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace onlinetest
