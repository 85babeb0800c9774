// Leaderboards as they grow: a submitted best score, the entries around a player and a page
// deep in the board, on services of 10,000, 100,000 and 1,000,000 ranked accounts, and the
// rank index alone (a value moving in it, a position read). Each grows with the logarithm of
// the board's size; the minimum of five runs is the figure to compare.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <random>

#include "OnlineProgram.h"
#include "RankedAccounts.h"
#include "build_settings.h"
#include "platform/backend/RankIndex.h"
#include "platform/backend/Service.h"
#include "platform/engine/Log.h"

namespace {

constexpr int kSizes[] = {10'000, 100'000, 1'000'000};

// One service of `accounts` ranked accounts; the benchmarks of one size share it.
struct Board {
    int accounts = 0;
    std::string dir = bench::MakeTempFolder();
    std::unique_ptr<backend::Service> service;
    std::string ticket;  // a player in the middle of the board
    int32_t best = 500'000;

    explicit Board(int n) : accounts(n) {
        engine::Log::SetQuiet(true);
        std::string error;
        service = backend::Service::Open(
            {dir, std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}}, error);
        if (!service) std::abort();
        bench::PopulateRankedAccounts(*service, n);
        ticket = service->LoginWithCustomID({build_settings::kBackendTitleId, "bench-middle", true, true})
                     .result->SessionTicket;
        service->UpdatePlayerStatistics(ticket, {{{"high_score_all_time", best}}});
        service->GetLeaderboardAroundPlayer(ticket, {"high_score_all_time", {}});  // builds the index
    }
    ~Board() {
        service.reset();
        std::filesystem::remove_all(dir);
    }
};

// The board of the size asked for; a board of another size is dropped first.
Board& BoardOf(int n) {
    static std::unique_ptr<Board> board;
    if (!board || board->accounts != n) {
        board.reset();
        board = std::make_unique<Board>(n);
    }
    return *board;
}

template <class Outcome>
void Check(benchmark::State& state, const Outcome& outcome) {
    if (!outcome.ok()) state.SkipWithError(outcome.error->GenerateErrorReport().c_str());
}

// Every submission a new best, so the value and its position change each time.
void SubmitScore(benchmark::State& state) {
    Board& b = BoardOf(static_cast<int>(state.range(0)));
    for (auto _ : state) Check(state, b.service->UpdatePlayerStatistics(b.ticket, {{{"high_score_all_time", ++b.best}}}));
}

void AroundPlayer(benchmark::State& state) {
    Board& b = BoardOf(static_cast<int>(state.range(0)));
    for (auto _ : state) Check(state, b.service->GetLeaderboardAroundPlayer(b.ticket, {"high_score_all_time", {}}));
}

void PageInTheMiddle(benchmark::State& state) {
    Board& b = BoardOf(static_cast<int>(state.range(0)));
    const int32_t start = b.accounts / 2;
    for (auto _ : state) Check(state, b.service->GetLeaderboard(b.ticket, {"high_score_all_time", start, 100}));
}

std::vector<backend::RankIndex::Key> SortedKeys(int n) {
    std::vector<backend::RankIndex::Key> keys;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int64_t> value(2, 1'000'000);
    for (int i = 0; i < n; ++i) keys.push_back({-value(rng), i, i + 1});
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The index alone: one account's value leaves its place and enters a better one.
void IndexMove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    backend::RankIndex index(SortedKeys(n));
    std::mt19937 rng(11);
    std::uniform_int_distribution<int64_t> value(2, 1'000'000);
    int64_t time = n;
    backend::RankIndex::Key key{-500'000, 0, n + 1};
    index.Insert(key);
    for (auto _ : state) {
        index.Remove(key);
        key = {-value(rng), ++time, key.account};
        index.Insert(key);
    }
    if (index.size() != static_cast<size_t>(n) + 1) state.SkipWithError("the index lost a key");
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// Also the index's size in memory, as built from the file (keys alone: 24 bytes each).
void IndexPosition(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<backend::RankIndex::Key> keys = SortedKeys(n);
    const size_t before = HeapInUse();
    const backend::RankIndex index(keys);
    state.counters["index_MB"] = static_cast<double>(HeapInUse() - before) / 1e6;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.PositionOf(keys[i]));
        i = (i + 7919) % keys.size();
    }
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Registered size by size, so that each board is built once.
const bool registered = [] {
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> cases[] = {{"SubmitScore", SubmitScore},
                                               {"AroundPlayer", AroundPlayer},
                                               {"PageInTheMiddle", PageInTheMiddle},
                                               {"IndexMove", IndexMove},
                                               {"IndexPosition", IndexPosition}};
    for (int n : kSizes)
        for (const auto& [name, fn] : cases)
            benchmark::RegisterBenchmark(name, fn)
                ->Arg(n)
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5)
                ->ComputeStatistics("min", Min)
                ->ReportAggregatesOnly(true);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
