#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "DatabaseBytes.h"
#include "FailingVfs.h"
#include "ServiceFixture.h"
#include "platform/engine/Log.h"

namespace backendtest {
namespace {

namespace fs = std::filesystem;
using backend::ErrorCode;
constexpr int64_t kDay = 24 * kHour;

class Opening : public ServiceFixture {
protected:
    std::string Live() const { return dir.File(backend::Service::kFileName); }
    std::vector<std::string> CustomIds() {
        std::vector<std::string> ids;
        for (const auto& a : service->accounts().All()) ids.push_back(a.customId);
        return ids;
    }
    void Close() { backend::Service::Close(std::move(service)); }
    // The folder's files, leaving out the -wal and -shm files any reader may make.
    std::vector<std::string> Files() {
        std::vector<std::string> names = dir.Names();
        // SQLite's files beside the database, and the lock that programs sharing it take.
        std::erase_if(names, [](const std::string& n) {
            return n.ends_with("-wal") || n.ends_with("-shm") || n.ends_with(".lock");
        });
        return names;
    }
    // Replaces the first `from` in the closed file's bytes by `to` (of the same length).
    void Patch(const std::string& from, const std::string& to, size_t start = 0) {
        std::string bytes = ReadBytes(Live());
        const size_t at = bytes.find(from, start);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        WriteBytes(Live(), bytes);
    }
};

// A full disk, a lock another program holds and a read-only folder may all pass: the file
// is left as it is, and once the fault is gone the same data opens.
TEST_F(Opening, AFaultThatMayPassChangesNoFile) {
    FailingVfs vfs;
    std::unique_ptr<Connection> other;
    const std::string folder = dir.path();
    // As root a folder's mode does not stop writes: SQLite is then told the folder is read-only.
    const bool chmodStopsWrites = ::geteuid() != 0;
    if (!chmodStopsWrites) std::printf("running as root: the read-only folder is played by the test file system\n");
    struct Case {
        const char* name;
        std::function<void()> apply, lift;
    } cases[] = {
        {"a full disk", [&] { vfs.Set(FailingVfs::Fault::FullDisk); }, [&] { vfs.Set(FailingVfs::Fault::None); }},
        {"a lock another program holds",
         [&] {
             other = std::make_unique<Connection>(Live());
             other->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
         },
         [&] { other.reset(); }},
        {"a read-only folder",
         [&] {
             if (chmodStopsWrites) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             else vfs.Set(FailingVfs::Fault::ReadOnlyFolder);
         },
         [&] {
             fs::permissions(folder, fs::perms::owner_all);
             vfs.Set(FailingVfs::Fault::None);
         }},
    };
    for (const Case& c : cases) {
        Login("tap-1");
        service.reset();
        const std::vector<std::string> files = Files();
        const std::string bytes = ReadBytes(Live());
        c.apply();
        std::string error;
        engine::Log::Capture quiet;
        EXPECT_FALSE(backend::Service::Open(Options(), error)) << c.name;
        EXPECT_NE(error.find("cannot be opened now"), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(Files(), files) << c.name;
        EXPECT_TRUE(ReadBytes(Live()) == bytes) << c.name << ": the file was changed";
        c.lift();
        Reopen();
        EXPECT_FALSE(service->DamagedFileMovedTo()) << c.name;
        EXPECT_EQ(CustomIds(), std::vector<std::string>{"tap-1"}) << c.name;
    }
}

TEST_F(Opening, AFullDiskInUseIsAnswerThatMayPass) {
    const std::string ticket = Login("tap-1");
    service->database().Exec("PRAGMA max_page_count = 1");  // no page more than the file has
    const std::string body(3000, 'x');
    std::optional<backend::BackendError> refused;
    engine::Log::Capture quiet;
    for (int i = 0; i < 100 && !refused; ++i)
        refused = service->WritePlayerEvent(ticket, {"VORNE_STEP", {{"VORNE_STEP_Step", body}}}).error;
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Error, ErrorCode::ServiceUnavailable);
    EXPECT_EQ(Files(), std::vector<std::string>{backend::Service::kFileName});
    service->database().Exec("PRAGMA max_page_count = 1073741823");
    EXPECT_TRUE(service->WritePlayerEvent(ticket, {"VORNE_STEP", {{"VORNE_STEP_Step", body}}}).ok());
}

TEST_F(Opening, ATableWhoseTextWasChangedIsDamage) {
    Login("tap-1");
    service.reset();
    Patch("reset TEXT NOT NULL", "rese4 TEXT NOT NULL");  // every statistic read would fail: no such column
    engine::Log::Capture quiet;
    Reopen();
    ASSERT_TRUE(service->DamagedFileMovedTo());
    const std::string ticket = Login("tap-1");
    EXPECT_TRUE(service->UpdatePlayerStatistics(ticket, {{{"high_score_all_time", 10}}}).ok());
}

TEST_F(Opening, TheHeaderAndTheMetaTableMustAgreeOnTheVersion) {
    enum Expect { Damaged, Refused, Opened };
    const struct {
        const char* name;
        const char* sql;
        Expect expect;
    } cases[] = {
        {"another program's file", "PRAGMA application_id = 7", Damaged},
        {"a version the meta table does not hold", "PRAGMA user_version = 9", Damaged},
        {"no version in the meta table", "DELETE FROM meta WHERE key = 'schema_version'", Damaged},
        {"a newer game's file", "PRAGMA user_version = 3; UPDATE meta SET value = '3' WHERE key = 'schema_version'",
         Refused},
        {"a file from before the header was stamped", "PRAGMA application_id = 0; PRAGMA user_version = 0", Opened},
    };
    for (const auto& c : cases) {
        enginetest::TempDir fresh;
        std::string error;
        const backend::ServiceOptions options{fresh.path(), SeedDir(), build_settings::kBackendTitleId,
                                              [this] { return now; }};
        backend::Service::Open(options, error).reset();
        const std::string live = fresh.File(backend::Service::kFileName);
        Connection(live).Exec(c.sql);
        const std::string bytes = ReadBytes(live);
        engine::Log::Capture quiet;
        auto opened = backend::Service::Open(options, error);
        switch (c.expect) {
            case Damaged:
                ASSERT_TRUE(opened) << c.name << ": " << error;
                EXPECT_TRUE(opened->DamagedFileMovedTo()) << c.name;
                break;
            case Refused:
                EXPECT_FALSE(opened) << c.name;
                EXPECT_NE(error.find("newer version of the game"), std::string::npos) << c.name << ": " << error;
                EXPECT_TRUE(ReadBytes(live) == bytes) << c.name << ": the file was changed";
                break;
            case Opened:
                ASSERT_TRUE(opened) << c.name << ": " << error;
                EXPECT_FALSE(opened->DamagedFileMovedTo()) << c.name;
                opened.reset();
                EXPECT_EQ(Connection(live).Int("PRAGMA application_id"), 0x53574C42) << c.name;
                break;
        }
    }
}

// What the first version's files lack: the rules over what clients send, and the tables and
// indexes those rules keep. A file of that version opens upgraded, every row kept, and from
// then on its players are held to the rules (the gift without a video too, which that
// version's seed paid on every request).
constexpr const char* kBackToVersion1 =
    "DROP TABLE statistic_client_limits; DROP TABLE ad_placement_limits; DROP TABLE unpaid_games; "
    "DROP TABLE signups; DROP TABLE request_answers; "
    "DROP INDEX player_events_account; DROP INDEX ad_views_rewarded; "
    "UPDATE meta SET value = '1' WHERE key = 'schema_version'; PRAGMA user_version = 1; "
    "UPDATE ad_placements SET needs_view = 0 WHERE placement_id = 'P10006'";

TEST_F(Opening, AFileOfTheFirstVersionIsUpgradedAndKeepsItsData) {
    const struct {
        const char* name;
        const char* header;
    } cases[] = {
        {"version 1", ""},
        {"version 1, from before the header was stamped", "PRAGMA application_id = 0; PRAGMA user_version = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.reset();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        Reopen();
        std::string ticket = Login("tap-1");
        ASSERT_TRUE(service->UpdatePlayerStatistics(ticket, {{{"high_score_all_time", 4200}}}).ok());
        service.reset();
        Connection(Live()).Exec(std::string(kBackToVersion1) + "; " + c.header);
        engine::Log::Capture quiet;
        Reopen();
        EXPECT_FALSE(service->DamagedFileMovedTo());
        EXPECT_EQ(CustomIds(), std::vector<std::string>{"tap-1"});
        ticket = Login("tap-1");
        auto board = service->GetLeaderboard(ticket, {"high_score_all_time", 0, 10});
        ASSERT_EQ(board.result->Leaderboard.size(), 1u);
        EXPECT_EQ(board.result->Leaderboard[0].StatValue, 4200);
        EXPECT_EQ(service->UpdatePlayerStatistics(ticket, {{{"count_ad_unlock_zen_times", 3}}}).error->Error,
                  ErrorCode::StatisticNotWritable);
        auto gift = service->GetAdPlacements(ticket, {"10006"}).result->AdPlacements.at(0);
        EXPECT_FALSE(service->RewardAdActivity(ticket, {gift.PlacementId, gift.RewardId}).ok());
        service.reset();
        Connection file(Live());
        EXPECT_EQ(file.Int("PRAGMA user_version"), 2);
        EXPECT_EQ(file.Int("PRAGMA application_id"), 0x53574C42);
        EXPECT_EQ(file.Int("SELECT value FROM meta WHERE key = 'schema_version'"), 2);
        EXPECT_EQ(file.Int("SELECT COUNT(*) FROM statistic_client_limits"), 8);
        Reopen();  // and it opens as a file of this version
        EXPECT_FALSE(service->DamagedFileMovedTo());
    }
}

// A kill while the first file is seeded leaves only a temporary file, which the next opening
// removes before it seeds: the new player is not told of damage.
TEST_F(Opening, AKillWhileSeedingLeavesNoDamagedFile) {
    service.reset();
    for (const int write : {1, 2, 5, 10, 20, 30}) {
        enginetest::TempDir fresh;
        const backend::ServiceOptions options{fresh.path(), SeedDir(), build_settings::kBackendTitleId,
                                              [this] { return now; }};
        const pid_t child = ::fork();
        if (child == 0) {
            FailingVfs vfs;
            vfs.KillAtWrite(write);
            std::string error;
            backend::Service::Open(options, error);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(WEXITSTATUS(status), 9) << "write " << write << " was not reached";
        std::string error;
        auto opened = backend::Service::Open(options, error);
        ASSERT_TRUE(opened) << error;
        EXPECT_FALSE(opened->DamagedFileMovedTo()) << "write " << write;
        EXPECT_TRUE(opened->SeededAtOpen()) << "write " << write;
        std::vector<std::string> names = fresh.Names();
        // SQLite's files beside the database, and the lock that programs sharing it take.
        std::erase_if(names, [](const std::string& n) {
            return n.ends_with("-wal") || n.ends_with("-shm") || n.ends_with(".lock");
        });
        EXPECT_EQ(names, std::vector<std::string>{backend::Service::kFileName}) << "write " << write;
    }
}

TEST_F(Opening, ADamagedFileIsReplacedByTheLastGoodCopy) {
    Login("tap-1");
    Login("tap-2");
    Close();  // 2024-02-25: the day's copy
    now += kDay;
    Reopen();
    Login("tap-3");
    service.reset();  // killed: no copy of the 26th
    Patch("SQLite format 3", "not a database!");
    engine::Log::Capture log;
    Reopen();
    ASSERT_TRUE(service->RestoredCopyDay());
    EXPECT_EQ(*service->RestoredCopyDay(), 20240225);
    ASSERT_TRUE(service->DamagedFileMovedTo());
    EXPECT_EQ(*service->DamagedFileMovedTo(), Live() + ".damaged-20240226-000000");
    EXPECT_TRUE(log.Contains("the backend database " + Live() + " was damaged; it was moved to " +
                             *service->DamagedFileMovedTo() + " and the copy of 2024-02-25 is restored"));
    EXPECT_FALSE(service->SeededAtOpen());
    EXPECT_EQ(CustomIds(), (std::vector<std::string>{"tap-1", "tap-2"}));
    EXPECT_EQ(fs::status(Live()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(Live() + ".copy-20240225"));
}

TEST_F(Opening, TheCopyIsTakenAtMostOnceADay) {
    Login("tap-1");
    Close();
    const std::string first = Live() + ".copy-20240225";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    Reopen();
    Login("tap-2");
    Close();  // the same day: the morning's copy stays
    EXPECT_EQ(Connection(first).Int("SELECT count(*) FROM accounts"), 1);
    now += kDay;
    Reopen();
    Close();
    EXPECT_EQ(Files(), (std::vector<std::string>{backend::Service::kFileName, "backend.sqlite.copy-20240226"}));
    EXPECT_EQ(Connection(Live() + ".copy-20240226").Int("SELECT count(*) FROM accounts"), 2);
}

// An index that no longer matches its table passes the checks at opening; the whole-file
// check before the next day's copy finds it and the copy replaces the file, and the next
// start tells the player, once.
TEST_F(Opening, DamageTheCheckAtCloseFindsIsRepairedThenAndToldAtTheNextStart) {
    Login("tap-1");
    Login("tap-2");
    Close();
    Patch("tap-2", "tap-9", PageOffset(Live(), "sqlite_autoindex_accounts_2"));
    now += kDay;
    engine::Log::Capture log;
    Reopen();
    EXPECT_FALSE(service->DamagedFileMovedTo());
    Close();
    EXPECT_TRUE(log.Contains("the backend database " + Live() + " was damaged; it was moved to " + Live() +
                             ".damaged-20240226-000000 and the copy of 2024-02-25 is restored"));
    EXPECT_FALSE(fs::exists(Live() + ".copy-20240226"));
    Reopen();
    ASSERT_TRUE(service->RestoredCopyDay());
    EXPECT_EQ(*service->RestoredCopyDay(), 20240225);
    ASSERT_TRUE(service->DamagedFileMovedTo());
    EXPECT_EQ(*service->DamagedFileMovedTo(), Live() + ".damaged-20240226-000000");
    EXPECT_EQ(service->database().IntegrityProblem(), "");
    EXPECT_EQ(CustomIds(), (std::vector<std::string>{"tap-1", "tap-2"}));
    Reopen();
    EXPECT_FALSE(service->DamagedFileMovedTo());
    EXPECT_FALSE(service->RestoredCopyDay());
}

TEST_F(Opening, ADamagedCopyIsNotRestored) {
    Login("tap-1");
    Close();
    service.reset();
    const std::string copy = Live() + ".copy-20240225";
    BreakPage(copy, "accounts");
    Patch("SQLite format 3", "not a database!");
    engine::Log::Capture log;
    Reopen();
    EXPECT_TRUE(service->SeededAtOpen());
    EXPECT_FALSE(service->RestoredCopyDay());
    EXPECT_TRUE(service->accounts().All().empty());
    const auto texts = log.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.starts_with("the copy " + copy + " is damaged too: ");
    }));
}

}  // namespace
}  // namespace backendtest
