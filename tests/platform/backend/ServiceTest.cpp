/*
 * Drives the backend service in-process against a database file on disk, covering logins, tickets,
 * display names, title data, user data, events, quotas and how the database is opened. A test
 * usually logs in for a session ticket, passes that ticket to the calls it checks, then reads the
 * stores behind the service to see what was really kept. Time comes from the shared variable
 * `now`: moving it forward ages sessions and empties quota windows without waiting, so the order
 * of clock steps and calls matters. The later tests close and reopen the service on the same file,
 * or open a second one beside it. The last test needs no service and compares the seed catalog
 * with the game's item table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServiceFixture.h"
#include "platform/backend/SeedData.h"
#include "platform/engine/Log.h"

namespace backendtest {
namespace {

using backend::ErrorCode;

// Adds nothing to the fixture but gives the tests their suite name; GoogleTest builds a fresh
// object for each test. Within this namespace plain `Service` means this class, so the class under
// test has to be written `backend::Service`.
class Service : public ServiceFixture {};

TEST_F(Service, LoginCreatesTheAccountOnceAndReturnsItsInfo) {
    backend::LoginWithCustomIDRequest request{build_settings::kBackendTitleId, "tap-object-1", true, true};
    auto first = service->LoginWithCustomID(request);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.result->NewlyCreated);
    EXPECT_EQ(first.result->SessionTicket.size(), 64u);
    EXPECT_EQ(first.result->PlayFabId.size(), 16u);
    EXPECT_EQ(first.result->Entity.Type, "title_player_account");
    ASSERT_TRUE(first.result->AccountInfo);
    EXPECT_EQ(first.result->AccountInfo->Created, kFeb25Utc);
    EXPECT_FALSE(first.result->AccountInfo->TitleInfo.DisplayName);
    EXPECT_FALSE(first.result->LastLoginTime);

    // The same request goes in an hour later, so only the clock differs. LastLoginTime must then
    // be the previous login, kFeb25Utc, and not the current one at kFeb25Utc + kHour; on the first
    // login it was empty because there was no earlier one.
    now += kHour;
    auto second = service->LoginWithCustomID(request);
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.result->NewlyCreated);
    EXPECT_EQ(second.result->PlayFabId, first.result->PlayFabId);
    EXPECT_EQ(second.result->Entity.Id, first.result->Entity.Id);
    EXPECT_NE(second.result->SessionTicket, first.result->SessionTicket);
    EXPECT_EQ(second.result->LastLoginTime, kFeb25Utc);
    // Both sessions stay valid.
    EXPECT_TRUE(service->GetTime(first.result->SessionTicket, {}).ok());
    EXPECT_TRUE(service->GetTime(second.result->SessionTicket, {}).ok());
}

TEST_F(Service, LoginRefusals) {
    // The third field of the request allows an account to be created. It is on in the first three
    // cases, so those fail on the title or the id alone; in the last it is off, which turns an
    // unknown id into AccountNotFound.
    struct Case {
        backend::LoginWithCustomIDRequest request;
        ErrorCode code;
    } cases[] = {
        {{"FFFFF", "tap-1", true, false}, ErrorCode::InvalidTitleId},
        {{build_settings::kBackendTitleId, "", true, false}, ErrorCode::InvalidParams},
        {{build_settings::kBackendTitleId, std::string(101, 'x'), true, false}, ErrorCode::InvalidParams},
        {{build_settings::kBackendTitleId, "nobody-yet", false, false}, ErrorCode::AccountNotFound},
    };
    for (const Case& c : cases) {
        auto outcome = service->LoginWithCustomID(c.request);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->Error, c.code) << outcome.error->GenerateErrorReport();
        EXPECT_EQ(outcome.error->ApiEndpoint, "/Client/LoginWithCustomID");
    }
    // Refused logins must leave no account behind, even those that were allowed to create one.
    EXPECT_TRUE(service->accounts().All().empty());
}

TEST_F(Service, EveryCallButTheLoginNeedsAValidTicket) {
    const std::string ticket = Login("tap-1");
    // One millisecond before the lifetime ends the ticket still works. The single millisecond
    // added at the end of the test brings its age to exactly kSessionLifetimeMs, which already
    // counts as expired.
    now += backend::Service::kSessionLifetimeMs - 1;
    ASSERT_TRUE(service->GetTime(ticket, {}).ok());
    // The last of these is a valid ticket with one character added, so a lookup that compared only
    // the beginning would wrongly let it through.
    for (const std::string& bad : {std::string(), std::string("0123"), ticket + "0"}) {
        auto outcome = service->GetTitleData(bad, {});
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->Error, ErrorCode::NotAuthenticated);
        EXPECT_EQ(outcome.error->HttpCode, 401);
    }
    // A sample of the rest: each is refused before it changes anything.
    EXPECT_FALSE(service->UpdateUserTitleDisplayName("", {"Somebody"}).ok());
    EXPECT_FALSE(service->UpdatePlayerStatistics("", {{{"high_score_all_time", 5}}}).ok());
    EXPECT_FALSE(service->WritePlayerEvent("", {"VORNE_AD", {}}).ok());
    EXPECT_FALSE(service->GetUserInventory("x", {}).ok());
    // Shows that the refused WritePlayerEvent above stored no row, beyond merely returning an
    // error.
    EXPECT_TRUE(service->playerEvents().List(std::nullopt).empty());
    now += 1;  // the session is a day old now
    auto expired = service->GetTime(ticket, {});
    ASSERT_FALSE(expired.ok());
    // An outdated ticket is told apart from an unknown one by the text of the report.
    EXPECT_NE(expired.error->GenerateErrorReport().find("expired"), std::string::npos);
}

TEST_F(Service, DisplayNamesOutsideTheRulesAreRefusedWithAReport) {
    const std::string ticket = Login("tap-1");
    // Length is counted in characters, from 3 to 25: "沙" and 24 x's are 25 characters in 27 bytes
    // and pass, while one more x makes 26 and fails. "bad\xc3" ends in a lead byte with nothing
    // after it, which is not valid UTF-8. Some literals are split in two because a \x escape takes
    // in every hex digit that follows, so "abc" directly after it would become part of the number.
    struct Case {
        std::string name;
        bool allowed;
    } cases[] = {
        {"ab", false},
        {"abc", true},
        {std::string(25, 'n'), true},
        {std::string(26, 'n'), false},
        {"玩家一", true},  // three characters in nine bytes
        {"沙" + std::string(24, 'x'), true},
        {"沙" + std::string(25, 'x'), false},
        {"tab\there", false},
        {"bell\x7f", false},
        {"bad\xc3", false},
        // Invisible format characters: names that look like another's.
        {"\xe2\x80\x8bzz", false},              // a zero-width space
        {"Sa\xe2\x80\x8dndy", false},           // a zero-width joiner
        {"\xe2\x80\xaeSandy", false},           // a right-to-left override
        {"\xe2\x81\xa6" "abc\xe2\x81\xa9", false},  // a left-to-right isolate
        {"\xef\xbb\xbf" "abc", false},             // a byte-order mark
        {"ab\xc2\xad" "c", false},                 // a soft hyphen
        {"\xe2\x9d\xa4\xef\xb8\x8f\xf0\x9f\x98\x80", true},  // emoji and a variation selector
    };
    for (const Case& c : cases) {
        auto outcome = service->UpdateUserTitleDisplayName(ticket, {c.name});
        EXPECT_EQ(outcome.ok(), c.allowed) << c.name;
        if (!outcome.ok()) {
            EXPECT_EQ(outcome.error->Error, ErrorCode::NameNotAllowed);
            EXPECT_NE(outcome.error->GenerateErrorReport().find("DisplayName: "), std::string::npos);
        }
    }
    // The stored name is that of the last allowed case, which is also the last in the table. An
    // allowed case added after it changes what must be expected here.
    EXPECT_EQ(service->accounts().All()[0].displayName, "\xe2\x9d\xa4\xef\xb8\x8f\xf0\x9f\x98\x80");
}

TEST_F(Service, TitleDataHoldsEveryConfigurationKeyAndDailyLevels) {
    const std::string ticket = Login("tap-1");
    // These must match the stored keys letter for letter; a spelling altered here would be left
    // out of the answer and fail the size check.
    const std::vector<std::string> keys = {
        "VersionCode", "VersionMin", "VersoinRecommend", "DownLoadURL", "UnlockZenTime", "OpenBanner",
        "VersionConfig", "SpeedAdd", "BeginSpeed", "HighSpeed", "ZenSpeed", "MaxSpeed",
        "BeginToHighMatchNumber", "ScorePowNum", "MatchSpeed", "MatchSpeedTime", "SandBeginSpeed",
        "SandMaxSpeed", "EnableWritePlayerEvent", "EnableUpdatePlayerStatistics", "02-14", "2027-01-01"};
    std::vector<std::string> asked = keys;
    // An unknown key is no error, it is just missing from the answer: 23 keys are asked for and 22
    // come back.
    asked.push_back("NoSuchKey");
    auto outcome = service->GetTitleData(ticket, {asked});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.result->Data.size(), keys.size());
    for (const std::string& key : keys) EXPECT_TRUE(outcome.result->Data.count(key)) << key;
    EXPECT_EQ(outcome.result->Data.at("OpenBanner"), "true");
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(outcome.result->Data.at("02-14").rfind("{\"levelData\":\"H4sI", 0), 0u);
    EXPECT_GT(service->GetTitleData(ticket, {}).result->Data.size(), keys.size());  // no keys: all
}

TEST_F(Service, TimeIsTheServiceClock) {
    const std::string ticket = Login("tap-1");
    now = kFeb25Utc + 12345;
    EXPECT_EQ(service->GetTime(ticket, {}).result->Time, kFeb25Utc + 12345);
}

TEST_F(Service, UserDataIsEachPlayersOwn) {
    const std::string a = Login("tap-a"), b = Login("tap-b");
    // The first braces hold the values to write, the second the keys to delete. Nothing is deleted
    // here; the later call with empty first braces removes PlayerData again.
    auto written = service->UpdateUserData(a, {{{"PlayerData", "{\"x\":1}"}}, {}});
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.result->DataVersion, 1);
    // "Other" was never written, so it is left out of the answer and one entry remains.
    auto mine = service->GetUserData(a, {{"PlayerData", "Other"}});
    ASSERT_TRUE(mine.ok());
    ASSERT_EQ(mine.result->Data.size(), 1u);
    EXPECT_EQ(mine.result->Data.at("PlayerData").Value, "{\"x\":1}");
    EXPECT_EQ(mine.result->Data.at("PlayerData").LastUpdated, kFeb25Utc);
    EXPECT_TRUE(service->GetUserData(b, {{"PlayerData"}}).result->Data.empty());

    EXPECT_TRUE(service->UpdateUserData(a, {{}, {"PlayerData"}}).ok());
    EXPECT_TRUE(service->GetUserData(a, {}).result->Data.empty());
    // Eleven keys are too many for one request, whatever the account already holds. This is
    // InvalidParams, not the LimitExceeded of the account quotas, and it is why the quota test
    // fills its 32 keys in steps of at most ten.
    std::map<std::string, std::string> eleven;
    for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = "v";
    EXPECT_EQ(service->UpdateUserData(a, {eleven, {}}).error->Error, ErrorCode::InvalidParams);
    EXPECT_FALSE(service->UpdateUserData(a, {{{"big", std::string(30001, 'v')}}, {}}).ok());
    EXPECT_TRUE(service->GetUserData(a, {}).result->Data.empty());  // refused updates change nothing
}

TEST_F(Service, PlayerEventsAreStoredAsRows) {
    std::string playFabId;
    const std::string ticket = Login("tap-1", &playFabId);
    now += 5000;
    auto written = service->WritePlayerEvent(ticket, {"VORNE_AD", {{"VORNE_AD_ADId", "10005"}, {"n", 2}}});
    ASSERT_TRUE(written.ok());
    ASSERT_TRUE(service->WritePlayerEvent(ticket, {"VORNE_STEP", {{"VORNE_STEP_Step", "MainMenu"}}}).ok());
    for (const char* bad : {"", "has space", "semi;colon"})
        EXPECT_EQ(service->WritePlayerEvent(ticket, {bad, {}}).error->Error, ErrorCode::InvalidParams);
    // The body has to be a JSON object; an array is refused even under a valid event name.
    EXPECT_FALSE(service->WritePlayerEvent(ticket, {"VORNE_AD", nlohmann::json::array()}).ok());

    // Two rows, so none of the four refused events was stored. Both rows carry the same timestamp,
    // and they still come back in the order they were written.
    const auto all = service->playerEvents().List(std::nullopt);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].EventId, written.result->EventId);
    EXPECT_EQ(all[0].EventName, "VORNE_AD");
    EXPECT_EQ(all[0].PlayFabId, playFabId);
    EXPECT_EQ(all[0].Timestamp, kFeb25Utc + 5000);
    // The body is stored as text. Parsing it before comparing keeps the check independent of key
    // order and spacing.
    EXPECT_EQ(nlohmann::json::parse(all[0].Body), (nlohmann::json{{"VORNE_AD_ADId", "10005"}, {"n", 2}}));
    EXPECT_EQ(service->playerEvents().List("VORNE_STEP").size(), 1u);
}

// What one account may keep and send, and one address make: over a quota the call is
// refused with LimitExceeded and nothing of it is stored. The per-minute quotas hold callers
// from other machines; the embedded service's own calls and the server's machine are free.
TEST_F(Service, QuotasRefuseTheCallAndStoreNothingOfIt) {
    const std::string t = Login("tap-1");
    const auto remote = backend::Caller::Remote("203.0.113.7");
    // Below the size at which a single value is refused, so that only the account's total can be
    // what stops the fourth one.
    const std::string big(25'000, 'x');
    auto numbered = [](std::string prefix, int i) { return prefix += std::to_string(i); };
    // Writes keys k<from> up to but not including k<to>, all with one value. Keys that exist are
    // overwritten, so writing them again changes the account's bytes but not its number of keys.
    auto keys = [&](int from, int to, const std::string& value) {
        backend::UpdateUserDataRequest r;
        for (int i = from; i < to; ++i) r.Data[numbered("k", i)] = value;
        return service->UpdateUserData(t, r);
    };
    auto stored = [&] { return service->GetUserData(t, {}).result->Data.size(); };
    auto event = [&](const backend::Caller& caller) {
        return service->WritePlayerEvent(t, {"VORNE_STEP", nlohmann::ordered_json::object()}, caller);
    };
    // Creation is allowed, so this makes an account for a new id and simply logs in for an
    // existing one; the checks below rely on both.
    auto newAccount = [&](const std::string& id, const backend::Caller& caller) {
        return service->LoginWithCustomID({build_settings::kBackendTitleId, id, true, false}, caller);
    };
    // Takes any outcome type. A failed ASSERT_FALSE leaves only this lambda, which skips reading
    // an error that is not there while the test itself carries on.
    auto refused = [](const auto& outcome, const char* what) {
        ASSERT_FALSE(outcome.ok()) << what;
        EXPECT_EQ(outcome.error->Error, ErrorCode::LimitExceeded) << what;
        EXPECT_EQ(outcome.error->HttpCode, 429) << what;
    };
    // User data: 32 keys and 100,000 bytes an account.
    for (int i = 0; i < 30; i += 10) ASSERT_TRUE(keys(i, i + 10, "v").ok());
    ASSERT_TRUE(keys(30, 32, "v").ok());
    refused(keys(32, 33, "v"), "a 33rd key");
    EXPECT_EQ(stored(), 32u);
    ASSERT_TRUE(keys(0, 3, big).ok());  // 75,000 bytes
    // k0 to k2 hold 75,000 bytes. Another 25,000 in k3 makes 100,000, and the one-byte values of
    // the remaining 28 keys push the total over the limit.
    refused(keys(3, 4, big), "past 100,000 bytes");
    EXPECT_EQ(service->GetUserData(t, {{"k3"}}).result->Data.at("k3").Value.size(), 1u);  // "v" still
    ASSERT_TRUE(keys(0, 3, "").ok());  // an account over its quota may always shrink
    // Events: 60 a minute from another machine.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(event(remote).ok()) << i;
    refused(event(remote), "a 61st event in a minute");
    EXPECT_TRUE(event(backend::Caller::Local()).ok());
    EXPECT_TRUE(event(backend::Caller::Remote("127.0.0.1")).ok());
    // 60 remote events, one local and one from the loopback address; the refused 61st is not among
    // them.
    EXPECT_EQ(service->playerEvents().List(std::string("VORNE_STEP")).size(), 62u);
    // The clock has stood still since the first event, so one step of exactly a minute takes all
    // 60 out of the window.
    now += 60'000;
    EXPECT_TRUE(event(remote).ok());
    // New accounts: five a minute from one address; logins of existing ones are not counted.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(newAccount(numbered("remote-", i), remote).ok()) << i;
    refused(newAccount("remote-5", remote), "a sixth account in a minute");
    EXPECT_FALSE(service->accounts().FindByCustomId("remote-5"));
    // The address has used up its five new accounts, yet this id exists already, so the call is a
    // plain login and passes.
    EXPECT_TRUE(newAccount("remote-0", remote).ok());
    EXPECT_TRUE(newAccount("other-address", backend::Caller::Remote("2001:db8::1")).ok());
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(newAccount(numbered("local-", i), backend::Caller::Local()).ok());
    EXPECT_TRUE(newAccount("loopback", backend::Caller::Remote("::1")).ok());
    now += 60'000;
    // The id refused earlier now works, so the refusal left nothing that would stand in its way.
    EXPECT_TRUE(newAccount("remote-5", remote).ok());
}

TEST_F(Service, IsSeededOnceAndKeepsItsChanges) {
    EXPECT_TRUE(service->SeededAtOpen());
    const std::string ticket = Login("tap-1");
    // A value that the seed also sets: if reopening seeded the file again, "2000" would be
    // overwritten.
    service->titleData().Set("VersionMin", "2000");
    Reopen();
    EXPECT_FALSE(service->SeededAtOpen());
    EXPECT_EQ(service->titleData().Get({"VersionMin"}).at("VersionMin"), "2000");
    EXPECT_EQ(service->accounts().All().size(), 1u);
    // Sessions live with the running service only.
    EXPECT_EQ(service->GetTime(ticket, {}).error->Error, ErrorCode::NotAuthenticated);
    // Every account's data: the database and its journal are the player's alone.
    for (const char* name : {"backend.sqlite", "backend.sqlite-wal"}) {
        // The comparison is exact, so any right for group or others fails it too. The service must
        // still be open here, because SQLite normally deletes the -wal file when the last
        // connection closes.
        const auto perms = std::filesystem::status(dir.path() + "/" + name).permissions();
        EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write) << name;
    }
}

TEST_F(Service, AMakersSecondConnectionDoesNotBlockTheRunningService) {
    Reopen();  // opening an existing file leaves no read open behind
    std::string error;
    auto maker = backend::Service::Open(Options(), error);
    ASSERT_TRUE(maker) << error;
    {
        // The braces end the transaction before the running service has to write. The maker stays
        // open after that, so the login below runs with two connections on the file.
        backend::Database::Transaction tx(maker->database());
        maker->titleData().Set("VersionMin", "2000");
        maker->database().ResetStatements();
        tx.Commit();
    }
    EXPECT_FALSE(Login("tap-1").empty());
    // The running service sees the value committed through the other connection without being
    // reopened.
    EXPECT_EQ(service->titleData().Get({"VersionMin"}).at("VersionMin"), "2000");
}

TEST_F(Service, ADamagedFileIsMovedAsideAndAFreshOneSeeded) {
    // This account is there to be lost: the empty account list further down then proves that the
    // database is a new one.
    Login("tap-1");
    service.reset();
    const std::string path = dir.File(backend::Service::kFileName);
    {
        // Opening with both in and out keeps the existing content, so only the first bytes are
        // overwritten and the file keeps its length. The service was closed first so that no
        // connection has the file open meanwhile.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        f << "this is no database header, not at all";  // the header's magic is gone
    }
    const std::uintmax_t damagedSize = std::filesystem::file_size(path);
    // Has to exist before Reopen, since the message is logged while the database is being opened.
    engine::Log::Capture log;
    Reopen();
    ASSERT_TRUE(service->DamagedFileMovedTo());
    const std::string aside = *service->DamagedFileMovedTo();
    // The suffix is the service clock in UTC, not the machine's time, which makes the name
    // predictable.
    EXPECT_EQ(aside, path + ".damaged-20240225-000000");
    EXPECT_EQ(std::filesystem::file_size(aside), damagedSize);  // kept as it was
    EXPECT_TRUE(log.Contains("the backend database " + path + " was damaged; it was moved to " + aside +
                             " and a fresh one is seeded"));
    EXPECT_TRUE(service->SeededAtOpen());
    EXPECT_TRUE(service->accounts().All().empty());
    EXPECT_EQ(service->titleData().Get({"OpenBanner"}).size(), 1u);

    // A second damage the same second gets its own name.
    service.reset();
    // The temporary stream closes at the end of this statement, so the garbage is on disk before
    // Reopen. `now` has not moved, so the name with the plain timestamp is already taken and "-2"
    // is added.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "garbage";
    Reopen();
    EXPECT_EQ(*service->DamagedFileMovedTo(), path + ".damaged-20240225-000000-2");
}

TEST_F(Service, BadSeedFilesGiveNoServiceAndLeaveNoFile) {
    service.reset();
    enginetest::TempDir seed, data;
    // Copies the real seed folder and then spoils a single file, so the failure can come only from
    // new_account.json.
    for (const auto& entry : std::filesystem::directory_iterator(SeedDir()))
        std::filesystem::copy(entry.path(), seed.path() + "/" + entry.path().filename().string(),
                              std::filesystem::copy_options::recursive);
    // This is well-formed JSON; what is wrong is the reference to an item the catalog lacks, so
    // the check has to look across seed files.
    std::ofstream(seed.File("new_account.json"), std::ios::trunc) << R"({"items": [{"id": "99999", "count": 1}]})";
    std::string error;
    auto none = backend::Service::Open({data.path(), seed.path(), "5A7D1", {}}, error);
    EXPECT_FALSE(none);
    EXPECT_NE(error.find("new_account.json: item 99999 is not in the catalog"), std::string::npos) << error;
    // No database: only the lock that programs sharing the folder take while opening it.
    EXPECT_EQ(data.Names(), std::vector<std::string>{"backend.sqlite.lock"});
}

TEST(SeedData, TheCatalogMatchesTheItemTable) {
    std::string error;
    const auto seed = backend::SeedData::Load(SeedDir(), error);
    ASSERT_TRUE(seed) << error;
    std::ifstream in(std::string(build_settings::kAssetDir) + "/DataTable/item_tbitem.json");
    const auto table = nlohmann::json::parse(in);
    // Must be an ASSERT: the loop indexes the catalog by the table's positions and would run past
    // its end if the catalog were shorter. Entries are paired by index, so both files must also
    // list the items in the same order.
    ASSERT_EQ(seed->catalog.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& item = seed->catalog[i];
        EXPECT_EQ(item.id, std::to_string(table[i]["id"].get<int>()));
        EXPECT_EQ(item.name, table[i]["name"].get<std::string>());
        // An item has contents exactly when its skill_type is 0; contents on any other item fail
        // as well as missing ones.
        EXPECT_EQ(item.contents.has_value(), table[i]["skill_type"].get<int>() == 0) << item.id;
    }
}

}  // namespace
}  // namespace backendtest
