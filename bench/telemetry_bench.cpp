// What one telemetry event costs the main thread (target 50 µs): building the body of the
// largest event (the end of a game, with its combo maps) and handing the request to the
// backend client's worker, plus running its completion when the frame drains it. The
// embedded service writes the rows on the worker meanwhile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "build_settings.h"
#include "online/AccountSDK.h"
#include "platform/backend/BackendClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "services/StatisticsCtrl.h"

namespace {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void Settle(backend::BackendClient& client) {
    while (client.AnswersAwaited() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    engine::MainThread::Drain();
}

void GameEndEvent(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string dir = MakeTempFolder();
    backend::BackendClient client({dir, std::string(build_settings::kAssetDir) + "/backend",
                                   build_settings::kBackendTitleId, {}});
    client.SetTitleId(build_settings::kBackendTitleId);
    client.LoginWithCustomID({"", "bench-player", true, false}, {}, {});
    Settle(client);
    AccountSDK account;
    account.client = &client;
    AccountSDK::enableWritePlayerEvent = true;
    StatisticsCtrl stats;
    stats.playTimeSec = 312.4f;
    stats.playtimeMin = 6;
    stats.score = 184300;
    stats.matchTimes = 41;
    stats.matchPreMinFloat = 6.8333335f;
    stats.matchPreMinInt = 6;
    stats.gameGuid = "0b7f6c2e-3a51-4d8e-9c1a-5e2f8d9b4a10";
    for (int k = 0; k < 6; ++k) {
        stats.matchComboTimes[std::to_string(k)] = 10 - k;
        stats.matchComboBlockNum[std::to_string(k)] = 900 - 100 * k;
    }
    int sent = 0;
    for (auto _ : state) {
        account.GameEndEvent(stats);
        // The completions, as the frame's drain runs them.
        if (++sent % 64 == 0) engine::MainThread::Drain();
    }
    // The loop's timer has stopped: the rest is not counted.
    Settle(client);
    AccountSDK::enableWritePlayerEvent = false;
    std::filesystem::remove_all(dir);
}
BENCHMARK(GameEndEvent)->Unit(benchmark::kMicrosecond)->Iterations(5000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
