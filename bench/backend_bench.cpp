// The embedded backend's operations, warm, on a service holding 100,000 ranked accounts:
// target 2 ms each (median), 5 ms for the top 100 and the 11 around a player, 2 ms for a
// submitted score; and `sandwell backend show events` over 10,000 stored events, 200 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "RankedAccounts.h"
#include "app/BackendTool.h"
#include "build_settings.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/Service.h"
#include "platform/engine/MainThread.h"

namespace {

// Sizes the ranked store. Ids run from 1 to this count as 16 hex digits, so the last populated
// account is "bench-00000000000186A0" and cannot collide with the named accounts the benchmarks
// log in, such as "bench-middle".
constexpr int kAccounts = 100'000;
// Events written under the one name that ShowEvents asks for. The WritePlayerEvent benchmark uses
// another name, so it does not add to them.
constexpr int kEvents = 10'000;

// The store shared by the benchmarks of this program. What one benchmark changes (scores, items,
// ad limits, events) stays for those that run after it, so a new benchmark must not count on a
// fresh store.
struct World {
    std::string dir;
    std::unique_ptr<backend::Service> service;
    std::string ticket;  // a player in the middle of the boards
    std::string lastTicket;  // a player at the bottom
    backend::AdPlacementDetails zen;
    // SubmitScore raises this before each submission, so the first one sends 500,001, and the
    // value carries over between repetitions. The populated scores are spread evenly up to
    // 1,000,000, so about half the accounts start above this player, and roughly every ten points
    // gained pass one more of them.
    int32_t best = 500'000;  // the middle player's all-time score

    // Order matters here: the accounts are populated first, then the two logins give the tickets
    // that the score, leaderboard, ad placement and event calls need. All of it is finished before
    // a timing loop starts.
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
        // mkdtemp fills in the X characters within the buffer it is given, which is why the
        // pattern is a mutable string; the finished path is then copied into dir.
        dir = mkdtemp(pattern.data());
        std::string error;
        service = backend::Service::Open(
            {dir, std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}}, error);
        // Without a service there is nothing to measure, so the program stops here instead of
        // reporting errors from each benchmark.
        if (!service) std::abort();
        bench::PopulateRankedAccounts(*service, kAccounts);
        ticket = Login("bench-middle");
        lastTicket = Login("bench-last");
        service->UpdatePlayerStatistics(ticket, {{{"high_score_all_time", best}}});
        // Populated scores start at 2, so a score of 1 puts this player below all of them.
        service->UpdatePlayerStatistics(lastTicket, {{{"high_score_all_time", 1}}});
        // The boards' rank indexes are built by the first read (once per run), as in the game.
        service->GetLeaderboardAroundPlayer(ticket, {"high_score_all_time", {}});
        // The daily board is warmed separately, since reading the all-time board says nothing
        // about this one. Neither named player is given a daily score here, which is the case
        // AroundPlayerWithoutScore measures.
        service->GetLeaderboardAroundPlayer(ticket, {"high_score_daily", {}});
        // Kept because reporting and claiming an ad need both the placement id and the reward id,
        // and looking them up inside those benchmarks would add to their time.
        zen = service->GetAdPlacements(ticket, {"10008"}).result->AdPlacements.at(0);
        for (int i = 0; i < kEvents; ++i)
            service->WritePlayerEvent(ticket, {"VORNE_GAME_END", {{"VORNE_GAME_END_score", i}, {"VORNE_GAME_END_Zen", "False"}}});
    }
    // The service is destroyed before its folder is deleted, so the database is no longer in use
    // when its files go.
    ~World() {
        service.reset();
        std::filesystem::remove_all(dir);
    }
    // Logs in directly through the service, without a client or a worker thread, and returns the
    // session ticket that the player operations take as their first argument.
    std::string Login(const std::string& id) {
        return service->LoginWithCustomID({build_settings::kBackendTitleId, id, true, true}).result->SessionTicket;
    }
};

// Built by the first benchmark that asks for it and destroyed when the program exits. Callers
// fetch it before their timing loop; calling it first inside one would charge the whole population
// to that benchmark.
World& TheWorld() {
    static World world;
    return world;
}

template <class Call>
void Measure(benchmark::State& state, Call call) {
    World& w = TheWorld();
    for (auto _ : state) {
        // The outcome is checked in every iteration, so a failing operation is reported as an
        // error instead of showing up as a fast result. DoNotOptimize keeps the compiler from
        // dropping an outcome that is otherwise unused.
        auto outcome = call(w);
        if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
        benchmark::DoNotOptimize(outcome);
    }
}

// Defines a function that runs Body through Measure and registers it under the same name. Body is
// an expression evaluated once per iteration with the shared World as `w`. Its commas must sit
// inside parentheses, as those of a call do; braces alone would not stop the preprocessor from
// splitting the argument. Five repetitions are run and only their aggregates, the median among
// them, are printed.
#define OPERATION_BENCH(Name, Body) \
    void Name(benchmark::State& state) { Measure(state, [](World& w) { return Body; }); } \
    BENCHMARK(Name)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)

// No other code here logs this id in, so only the very first call can meet an unknown account; the
// calls after it find a returning one.
OPERATION_BENCH(LoginReturning, w.service->LoginWithCustomID({build_settings::kBackendTitleId, "bench-login", true, true}));
OPERATION_BENCH(UpdateUserTitleDisplayName, w.service->UpdateUserTitleDisplayName(w.ticket, {"沙漠玩家0042"}));
OPERATION_BENCH(GetTitleData, w.service->GetTitleData(w.ticket, {{"VersionCode", "VersionMin", "VersoinRecommend",
                                                                  "DownLoadURL", "UnlockZenTime", "OpenBanner", "02-14"}}));
OPERATION_BENCH(GetTime, w.service->GetTime(w.ticket, {}));
OPERATION_BENCH(GetUserData, w.service->GetUserData(w.ticket, {{"PlayerData"}}));
OPERATION_BENCH(UpdateUserData, w.service->UpdateUserData(
    w.ticket, {{{"PlayerData", R"({"daily_left_count":{"20240225":1},"daily_add_count":{"20240225":0}})"}}, {}}));
// Every submission a new best, so the value and its position change each time.
OPERATION_BENCH(SubmitScore, w.service->UpdatePlayerStatistics(w.ticket, {{{"high_score_all_time", ++w.best}}}));
// 3 is far below the 500,000 the player already has, so this is the submission that brings no new
// best.
OPERATION_BENCH(SubmitLowerScore, w.service->UpdatePlayerStatistics(w.ticket, {{{"high_score_all_time", 3}}}));
OPERATION_BENCH(SubmitCounter, w.service->UpdatePlayerStatistics(w.ticket, {{{"count_play_times_end", 1}}}));
OPERATION_BENCH(GetPlayerStatistics, w.service->GetPlayerStatistics(w.ticket, {{"count_ad_unlock_zen_times"}}));
OPERATION_BENCH(LeaderboardTop100, w.service->GetLeaderboard(w.ticket, {"high_score_all_time", 0, 100}));
OPERATION_BENCH(DailyTop5, w.service->GetLeaderboard(w.ticket, {"high_score_daily", 0, 5}));
// By registration order this runs after SubmitScore, so the player has climbed from the starting
// position by however many submissions that benchmark made.
OPERATION_BENCH(AroundPlayerMiddle, w.service->GetLeaderboardAroundPlayer(w.ticket, {"high_score_all_time", {}}));
OPERATION_BENCH(AroundPlayerLast, w.service->GetLeaderboardAroundPlayer(w.lastTicket, {"high_score_all_time", {}}));
OPERATION_BENCH(AroundPlayerWithoutScore, w.service->GetLeaderboardAroundPlayer(w.ticket, {"high_score_daily", {}}));
OPERATION_BENCH(GetUserInventory, w.service->GetUserInventory(w.ticket, {}));
OPERATION_BENCH(GetAdPlacements, w.service->GetAdPlacements(w.ticket, {"10008"}));
OPERATION_BENCH(ReportAdActivity, w.service->ReportAdActivity(w.ticket, {w.zen.PlacementId, w.zen.RewardId,
                                                                        backend::AdActivity::Opened}));
OPERATION_BENCH(WritePlayerEvent, w.service->WritePlayerEvent(
    w.ticket, {"VORNE_STEP", {{"VORNE_STEP_Channel", "pc_debug"}, {"VORNE_STEP_Version", "1000"},
                              {"VORNE_STEP_Step", "MainMenu"}}}));

// The first around-player read of a run, which builds the board's rank index from the file.
void AroundPlayerCold(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        // The constructor and each earlier iteration leave a built index behind. It is dropped
        // while the clock is stopped, so each timed read has to build it again.
        state.PauseTiming();
        w.service->statistics().ForgetRanks();
        state.ResumeTiming();
        auto outcome = w.service->GetLeaderboardAroundPlayer(w.ticket, {"high_score_all_time", {}});
        if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
    }
}
BENCHMARK(AroundPlayerCold)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Operations that use something up: what they use is made outside the timing.
void ConsumeItem(benchmark::State& state) {
    World& w = TheWorld();
    backend::Database::Transaction tx(w.service->database());
    // Every iteration uses up one of these, so a grant lasts for 1,000,000 iterations. The library
    // calls this function again for each repetition, and each call makes a new grant. ConsumeItems
    // draws on four other item ids, so the two do not eat into each other's stock.
    const auto stack = w.service->inventory().Grant(
        w.service->accounts().FindByCustomId("bench-middle")->id, "10003", 1'000'000, w.service->Now());
    w.service->database().ResetStatements();
    tx.Commit();
    for (auto _ : state) {
        auto outcome = w.service->ConsumeItem(w.ticket, {stack.ItemInstanceId, 1});
        if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
    }
}
BENCHMARK(ConsumeItem)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A confirmed choice of four items: one transaction for the four instances.
void ConsumeItems(benchmark::State& state) {
    World& w = TheWorld();
    const int64_t account = w.service->accounts().FindByCustomId("bench-middle")->id;
    // Filled once with one unit from each of the four stacks and then sent unchanged in every
    // iteration, so building the request is not timed.
    backend::ConsumeItemsRequest request;
    backend::Database::Transaction tx(w.service->database());
    for (const char* item : {"10000", "10001", "10002", "10004"}) {
        const auto stack = w.service->inventory().Grant(account, item, 1'000'000, w.service->Now());
        request.Items.push_back({stack.ItemInstanceId, 1});
    }
    w.service->database().ResetStatements();
    tx.Commit();
    for (auto _ : state) {
        auto outcome = w.service->ConsumeItems(w.ticket, request);
        if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
    }
}
BENCHMARK(ConsumeItems)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void UnlockContainerItem(benchmark::State& state) {
    World& w = TheWorld();
    backend::Database::Transaction tx(w.service->database());
    // The unlock request names the container by its item id, not by an instance, so the stack that
    // Grant returns is not needed here.
    w.service->inventory().Grant(w.service->accounts().FindByCustomId("bench-middle")->id, "20001", 1'000'000,
                                 w.service->Now());
    w.service->database().ResetStatements();
    tx.Commit();
    for (auto _ : state) {
        auto outcome = w.service->UnlockContainerItem(w.ticket, {"20001"});
        if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
    }
}
BENCHMARK(UnlockContainerItem)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void RewardAdActivity(benchmark::State& state) {
    World& w = TheWorld();
    // The claim itself is measured, again and again: the placement's caps are lifted.
    backend::Database::Transaction tx(w.service->database());
    // The change is written to the shared store and is not undone, so it also holds for later
    // repetitions and benchmarks.
    w.service->database()
        .Prepare("UPDATE ad_placement_limits SET per_day = NULL, per_account = NULL WHERE placement_id = ?")
        .BindAll(w.zen.PlacementId)
        .Run();
    w.service->database().ResetStatements();
    tx.Commit();
    for (auto _ : state) {
        // Each claim gets its own Start and End report, in that order. They run with the clock
        // stopped, so only the claim counts.
        state.PauseTiming();
        w.service->ReportAdActivity(w.ticket, {w.zen.PlacementId, w.zen.RewardId, backend::AdActivity::Start});
        w.service->ReportAdActivity(w.ticket, {w.zen.PlacementId, w.zen.RewardId, backend::AdActivity::End});
        state.ResumeTiming();
        auto outcome = w.service->RewardAdActivity(w.ticket, {w.zen.PlacementId, w.zen.RewardId});
        if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
    }
}
BENCHMARK(RewardAdActivity)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A call through the client: worker thread, then the main-thread drain that runs the callback.
void ClientRoundTrip(benchmark::State& state) {
    World& w = TheWorld();
    backend::BackendClient client({w.dir, std::string(build_settings::kAssetDir) + "/backend",
                                   build_settings::kBackendTitleId, {}});
    client.SetTitleId(build_settings::kBackendTitleId);
    // A plain bool is enough: the callbacks that set it run inside Drain, on this same thread. It
    // must be cleared before each call, or the wait would end at once on the previous answer.
    bool done = false;
    client.LoginWithCustomID({"", "bench-middle", true, true}, [&](const auto&) { done = true; }, nullptr);
    while (!done) engine::MainThread::Drain();
    for (auto _ : state) {
        done = false;
        client.GetTime({}, [&](const auto&) { done = true; }, nullptr);
        while (!done) engine::MainThread::Drain();
    }
}
BENCHMARK(ClientRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole tool: opening the file, reading 10,000 events and printing them as JSON.
void ShowEvents(benchmark::State& state) {
    World& w = TheWorld();
    // Output goes to the null device, so the formatting is measured but not a terminal or a disk.
    // The tool is called as a function, so starting a process is not part of the figure either.
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        if (RunBackend({"--data-dir", w.dir, "show", "events", "VORNE_GAME_END"}, sink) != 0)
            state.SkipWithError("show events failed");
    }
    std::fclose(sink);
}
BENCHMARK(ShowEvents)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
