// The daily features take their day from the server time in UTC+8, so the day turns at 16:00
// UTC: the daily key, the menu's day, the day of the tries on the service and the version of
// the daily board, at the turn of a year and on a leap day as on any other.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ScreenWorld.h"
#include "online/DailyRecord.h"
#include "online/DateTimeText.h"
#include "ui/UI_MainMenuView.h"

namespace uitest {
namespace {

struct DayCase {
    const char* name;
    const char* utc;  // the service's time at the login
    DateTime day;     // the day in UTC+8
};

void PrintTo(const DayCase& c, std::ostream* out) { *out << c.name; }

int64_t UnixMs(const DateTime& t) { return t.TotalMilliseconds() - DateTime::kUnixEpochMs; }

class DayTurn : public ScreenWorld, public ::testing::WithParamInterface<DayCase> {
protected:
    // The clock is set before SetUp logs in.
    DayTurn() { now = UnixMs(DateTimeText::Parse(GetParam().utc).value_or(DateTime{})); }

    // The daily-tries record the service keeps for this machine's player.
    nlohmann::json StoredRecord() {
        auto maker = Maker();
        const auto stored = maker->GetUserData(MakerLogin(*maker, TapId()), {{"PlayerData"}});
        const bool found = stored.ok() && stored.result->Data.count("PlayerData");
        EXPECT_TRUE(found);
        return found ? nlohmann::json::parse(stored.result->Data.at("PlayerData").Value) : nlohmann::json();
    }
};

TEST_P(DayTurn, EveryDailyFeatureIsOnTheDayInUtcPlus8) {
    const DateTime day = GetParam().day;
    const std::string key = DateTimeText::Format(day, "yyyyMMdd");
    EXPECT_EQ(DateTimeText::Format(account().curDataTime.Date(), "yyyyMMdd"), key);
    EXPECT_EQ(DailyRecord::DateKey(account().curDataTime), key);
    // The day's tries, written back at the login under the day's key alone.
    const nlohmann::json record = StoredRecord();
    EXPECT_EQ(record["daily_left_count"], nlohmann::json({{key, 2}})) << record;
    EXPECT_EQ(record["daily_add_count"], nlohmann::json({{key, 0}})) << record;

    MainUI::UIManager::PushUI<MainUI::UI_MainMenuView>(false);
    Idle();
    EXPECT_EQ(Text("MainMenuView/ButtonDaily/LabelDay"), std::to_string(day.day));

    // A daily score goes on the board of that day.
    account().HighScoreDailyRank(500);
    Settle();
    std::optional<backend::GetLeaderboardResult> board;
    account().GetDailyRank([&](Config::ErrorCode, const backend::GetLeaderboardResult* r) {
        if (r) board = *r;
    });
    ASSERT_TRUE(Pump([&] { return board.has_value(); }));
    EXPECT_EQ(board->Version, UnixMs(day) / DateTime::kDayMs);
    ASSERT_EQ(board->Leaderboard.size(), 1u);
    EXPECT_EQ(board->Leaderboard[0].StatValue, 500);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayTurn,
    ::testing::Values(DayCase{"before16", "2027-06-15 15:59:00", {2027, 6, 15}},
                      DayCase{"at16", "2027-06-15 16:00:00", {2027, 6, 16}},
                      DayCase{"after16", "2027-06-15 16:01:00", {2027, 6, 16}},
                      DayCase{"firstDayOfTheYear", "2026-12-31 16:00:00", {2027, 1, 1}},
                      DayCase{"lastDayOfTheYear", "2027-12-31 15:59:59", {2027, 12, 31}},
                      DayCase{"leapDay", "2028-02-28 16:00:00", {2028, 2, 29}},
                      DayCase{"leapDayLastMinute", "2028-02-29 15:59:00", {2028, 2, 29}},
                      DayCase{"afterTheLeapDay", "2028-02-29 16:01:00", {2028, 3, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace uitest
