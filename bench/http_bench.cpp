// One call of the game's backend client, from the call to its answer on the main thread:
// through the embedded service, and through `sandwell server`'s gateway on loopback (kept
// connection, one request at a time). GetTime is the smallest call; the top 100 of a board of
// 1,000 accounts the largest answer the game reads.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "RankedAccounts.h"
#include "build_settings.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/HttpGateway.h"
#include "platform/engine/MainThread.h"

namespace {

// Ten times the 100 entries that Top100 asks for, so its answer is full, while populating the
// store stays quick.
constexpr int kAccounts = 1'000;

// One store on disk with an endpoint and a gateway in front of it. The remote client goes through
// the gateway, while the embedded client opens the same folder itself, so both variants read the
// same data.
struct World {
    std::string dir;
    std::unique_ptr<backend::ServiceEndpoint> endpoint;
    std::unique_ptr<backend::HttpGateway> gateway;

    World() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        const backend::ServiceOptions options{dir,
                                              std::string(build_settings::kAssetDir) + "/backend",
                                              build_settings::kBackendTitleId,
                                              {}};
        {
            std::string error;
            auto service = backend::Service::Open(options, error);
            if (!service) std::abort();
            bench::PopulateRankedAccounts(*service, kAccounts);
            // The populating service is closed before the endpoint opens the same folder, so the
            // accounts are written and the file released by then.
            backend::Service::Close(std::move(service));
        }
        endpoint = std::make_unique<backend::ServiceEndpoint>(options);
        // The gateway is given the endpoint by reference, so the endpoint has to outlive it. It
        // must also be started before Client asks for its port.
        gateway = std::make_unique<backend::HttpGateway>(*endpoint, net::HttpServerOptions{});
        std::string error;
        if (!gateway->Start(error)) std::abort();
    }
    // Taken down in the reverse order of construction: the gateway stops serving, then it and the
    // endpoint it refers to are destroyed, and the folder is deleted last.
    ~World() {
        gateway->Stop();
        gateway.reset();
        endpoint.reset();
        std::filesystem::remove_all(dir);
    }
    // Returns a client that is already logged in, so neither connecting nor the login falls into a
    // caller's timing. A failed login aborts, because otherwise Await would wait for a flag that
    // nobody sets.
    std::unique_ptr<backend::BackendClient> Client(bool remote) {
        auto client = remote ? std::make_unique<backend::BackendClient>(backend::RemoteService{
                                   "http://127.0.0.1:" + std::to_string(gateway->port()), ""})
                             : std::make_unique<backend::BackendClient>(backend::ServiceOptions{
                                   dir,
                                   std::string(build_settings::kAssetDir) + "/backend",
                                   build_settings::kBackendTitleId,
                                   {}});
        client->SetTitleId(build_settings::kBackendTitleId);
        bool done = false;
        client->LoginWithCustomID(
            {"", "bench-http", true, true}, [&](const auto&) { done = true; },
            [](const auto&) { std::abort(); });
        Await(done);
        return client;
    }
    // Drain runs the finished callbacks on this thread, so the flag needs no synchronisation. The
    // yield lets the threads that produce the answer run between two checks.
    static void Await(bool& done) {
        while (!done) {
            engine::MainThread::Drain();
            std::this_thread::yield();
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// Calls `send(client, done)` and waits for its answer, once an iteration.
template <class Send>
void RoundTrip(benchmark::State& state, Send send) {
    // The benchmark's argument picks the route: 0 is the embedded service, 1 the gateway over
    // HTTP. One client serves all iterations, which lets the remote one keep its connection.
    auto client = TheWorld().Client(state.range(0) == 1);
    for (auto _ : state) {
        // The callback holds a reference to this local flag. That works because Await returns only
        // after the callback has run, so the flag outlives its use.
        bool done = false;
        send(*client, [&done](const auto&) { done = true; });
        World::Await(done);
    }
}

void GetTime(benchmark::State& state) {
    RoundTrip(state, [](backend::BackendClient& c, auto done) {
        // An error ends the program, since a failed call would leave the flag unset and the loop
        // waiting.
        c.GetTime({}, done, [](const auto&) { std::abort(); });
    });
}
BENCHMARK(GetTime)
    ->ArgName("http")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void Top100(benchmark::State& state) {
    RoundTrip(state, [](backend::BackendClient& c, auto done) {
        c.GetLeaderboard({"high_score_all_time", 0, 100}, done, [](const auto&) { std::abort(); });
    });
}
BENCHMARK(Top100)
    ->ArgName("http")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
