// A returning player's login, from initSDK to initCB(0): the store's current user, the age
// check, the backend login, the network time (from a local responder that answers at once),
// the start-up title data with the version check, the server time and the four player-data
// reads, on the embedded backend. Each run is a new start of the program on the same folders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../tests/online/NtpServer.h"
#include "OnlineProgram.h"
#include "app/GameWorld.h"
#include "online/AccountSDK.h"
#include "online/NetworkTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "services/GameRoot.h"

namespace {

void BM_ReturningPlayerLogin(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    onlinetest::NtpServer ntp;
    NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
    const std::string folder = bench::MakeTempFolder();
    if (!bench::OnlineProgram(folder).Register("Returning")) return state.SkipWithError("the first login failed");
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<bench::OnlineProgram>(folder);
        state.ResumeTiming();
        if (program->Login() != 0) state.SkipWithError("the returning login did not complete");
        state.PauseTiming();
        program.reset();
        engine::MainThread::Drain();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ReturningPlayerLogin)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
