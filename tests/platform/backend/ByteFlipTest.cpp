// Random byte flips in every page of a service's file, one at a time, each followed by a day
// of play and a clean close. Each flip must be found (at opening, by a statement, or by the
// whole-file check before the day's copy), and the last good copy then comes back at once or
// at the next start; or it must be harmless: the file passes SQLite's integrity check and
// every call of the day was answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "DatabaseBytes.h"
#include "ServiceFixture.h"
#include "platform/engine/Log.h"

namespace backendtest {
namespace {

namespace fs = std::filesystem;
constexpr int kAccounts = 40;
constexpr int kFlipsPerPage = 8;
constexpr int kPlayers = 6;  // the accounts that play in each day after a flip

std::string CustomId(int i) { return "tap-" + std::to_string(i); }

class ByteFlips : public ServiceFixture {
protected:
    std::string Live() const { return dir.File(backend::Service::kFileName); }
    std::string Copy() const { return Live() + ".copy-20240225"; }

    // Accounts with names, scores on both boards, user data and items, then a clean close.
    void BuildPristine() {
        for (int i = 0; i < kAccounts; ++i) {
            const std::string ticket = Login(CustomId(i));
            service->UpdateUserTitleDisplayName(ticket, {"沙粒玩家" + std::to_string(i)});
            service->UpdatePlayerStatistics(ticket, {{{"high_score_all_time", 100 + 37 * i % 500},
                                                      {"high_score_daily", 50 + 11 * i % 300}}});
            service->UpdateUserData(ticket, {{{"PlayerData", R"({"daily_left_count":{"20240225":1}})"}}, {}});
        }
        backend::Service::Close(std::move(service));
        pristine = ReadBytes(Live());
        pristineCopy = ReadBytes(Copy());
        ASSERT_FALSE(pristineCopy.empty());
    }

    // A day of play for a few accounts; false when any call was not answered.
    bool PlayADay(backend::Service& s) {
        bool answered = true;
        auto check = [&](const auto& outcome) { answered = answered && outcome.ok(); };
        for (int p = 0; p < kPlayers; ++p) {
            const int i = p * (kAccounts - 1) / (kPlayers - 1);
            auto login = s.LoginWithCustomID({build_settings::kBackendTitleId, CustomId(i), true, true});
            check(login);
            if (!login.ok()) continue;
            const std::string& ticket = login.result->SessionTicket;
            check(s.GetTitleData(ticket, {}));
            check(s.GetUserInventory(ticket, {}));
            check(s.GetUserData(ticket, {{"PlayerData"}}));
            check(s.UpdatePlayerStatistics(ticket, {{{"high_score_all_time", 700 + i}}}));
            check(s.GetLeaderboard(ticket, {"high_score_all_time", 0, 100}));
            check(s.GetLeaderboardAroundPlayer(ticket, {"high_score_daily", {}}));
            check(s.UpdateUserData(ticket, {{{"PlayerData", R"({"daily_left_count":{"20240226":2}})"}}, {}}));
        }
        return answered;
    }

    // The last good copy is back: every account of the day it was taken.
    void ExpectRestored(const std::string& what) {
        ASSERT_TRUE(service) << what;
        EXPECT_TRUE(service->RestoredCopyDay()) << what;
        EXPECT_EQ(service->accounts().All().size(), size_t{kAccounts}) << what;
        EXPECT_EQ(service->database().IntegrityProblem(), "") << what;
    }

    std::string pristine, pristineCopy;
};

TEST_F(ByteFlips, EachIsFoundAndRepairedOrHarmless) {
    BuildPristine();
    const size_t pageSize = static_cast<size_t>(Connection(Copy()).Int("PRAGMA page_size"));
    const size_t pages = pristine.size() / pageSize;
    ASSERT_GE(pages, 20u);
    std::mt19937 rng(20240225);
    std::uniform_int_distribution<size_t> offset(0, pageSize - 1);
    std::uniform_int_distribution<int> mask(1, 255);
    int found = 0, harmless = 0;
    engine::Log::Capture quiet;
    for (size_t page = 0; page < pages; ++page) {
        for (int n = 0; n < kFlipsPerPage; ++n) {
            const size_t at = page * pageSize + offset(rng);
            const std::string what = "byte " + std::to_string(at) + " (page " + std::to_string(page + 1) + ")";
            std::string bytes = pristine;
            bytes[at] = static_cast<char>(bytes[at] ^ mask(rng));
            for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
            WriteBytes(Live(), bytes);
            WriteBytes(Copy(), pristineCopy);
            now = kFeb25Utc + 24 * kHour;  // the next day: the close checks the whole file before its copy
            std::string error;
            service = backend::Service::Open(Options(), error);
            ASSERT_TRUE(service) << what << ": " << error;
            if (service->DamagedFileMovedTo()) {  // found at opening
                ExpectRestored(what);
                ++found;
                continue;
            }
            const bool answered = PlayADay(*service);
            if (service->Damaged()) {  // found by a statement: the client replaces the file
                ASSERT_TRUE(backend::Service::ReplaceDamaged(service, error)) << what << ": " << error;
                ExpectRestored(what);
                ++found;
                continue;
            }
            backend::Service::Close(std::move(service));
            Reopen();
            if (service->DamagedFileMovedTo()) {  // found by the check before the day's copy
                ExpectRestored(what);
                ++found;
                continue;
            }
            EXPECT_TRUE(answered) << what << " was neither found nor harmless";
            EXPECT_EQ(service->database().IntegrityProblem(), "") << what;
            ++harmless;
        }
    }
    std::printf("%d flips found and repaired, %d harmless\n", found, harmless);
    EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace backendtest
