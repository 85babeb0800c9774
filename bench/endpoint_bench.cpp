// The server's way into the service without the network: a call's JSON body decoded, the
// operation answered through the service pool, the answer encoded, one call at a time, on a
// store of 100,000 ranked accounts. Changes carry a request id, as the game's client sends
// them. What a change costs here is what the one writer spends on it: the server's changes
// per second are at most the inverse.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "OnlineProgram.h"
#include "RankedAccounts.h"
#include "build_settings.h"
#include "platform/backend/RandomId.h"
#include "platform/backend/RecordJson.h"
#include "platform/backend/ServiceEndpoint.h"
#include "platform/engine/Log.h"

namespace {

using backend::Operation;

constexpr int kAccounts = 100'000;

struct Store {
    std::string dir = bench::MakeTempFolder();
    std::unique_ptr<backend::ServiceEndpoint> endpoint;
    std::string ticket;

    Store() {
        engine::Log::SetQuiet(true);
        const backend::ServiceOptions options{dir, std::string(build_settings::kAssetDir) + "/backend",
                                              build_settings::kBackendTitleId, {}};
        {
            std::string error;
            auto service = backend::Service::Open(options, error);
            if (!service) std::abort();
            bench::PopulateRankedAccounts(*service, kAccounts);
        }
        endpoint = std::make_unique<backend::ServiceEndpoint>(options, 4);
        const backend::EndpointAnswer login = Answer(
            Operation::LoginWithCustomID,
            backend::ToJson(backend::LoginWithCustomIDRequest{build_settings::kBackendTitleId, "bench-endpoint", true, true}));
        ticket = backend::Json::parse(login.body)["data"]["SessionTicket"];
    }
    ~Store() {
        endpoint.reset();
        std::filesystem::remove_all(dir);
    }
    backend::EndpointAnswer Answer(Operation op, const backend::Json& body) {
        return endpoint->Answer({op, ticket, backend::DumpJson(body), "127.0.0.1"});
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// `make` gives each call's request; a change gets a fresh request id each time.
template <class Make>
void Measure(benchmark::State& state, Operation op, Make make) {
    Store& s = TheStore();
    for (auto _ : state) {
        auto request = make();
        if constexpr (requires { request.RequestId; }) request.RequestId = backend::RandomHex(16);
        const backend::EndpointAnswer answer = s.Answer(op, backend::ToJson(request));
        if (answer.status != 200) state.SkipWithError(answer.body.c_str());
    }
}

void Count(benchmark::State& state) {
    Measure(state, Operation::UpdatePlayerStatistics,
            [] { return backend::UpdatePlayerStatisticsRequest{{{"count_play_times_end", 1}}}; });
}
void Score(benchmark::State& state) {
    int32_t best = 500'000;
    Measure(state, Operation::UpdatePlayerStatistics,
            [&best] { return backend::UpdatePlayerStatisticsRequest{{{"high_score_all_time", ++best}}}; });
}
void Event(benchmark::State& state) {
    Measure(state, Operation::WritePlayerEvent, [] {
        return backend::WritePlayerEventRequest{"VORNE_GAME_END", {{"VORNE_GAME_END_score", 1200}}};
    });
}
void AroundPlayer(benchmark::State& state) {
    Measure(state, Operation::GetLeaderboardAroundPlayer,
            [] { return backend::GetLeaderboardAroundPlayerRequest{"high_score_all_time", std::nullopt}; });
}
void Inventory(benchmark::State& state) {
    Measure(state, Operation::GetUserInventory, [] { return backend::GetUserInventoryRequest{}; });
}

// Counts sent from many threads at once, as a server's handler threads do: the changes that
// wait while others are written are written together.
void ManyCounts(benchmark::State& state) {
    Count(state);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ManyCounts)->Threads(1)->Threads(4)->Threads(16)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Count)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Score)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Event)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AroundPlayer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Inventory)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
