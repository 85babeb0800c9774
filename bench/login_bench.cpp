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
#include "app/GameWorld.h"
#include "online/AccountSDK.h"
#include "online/NetworkTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "services/GameRoot.h"

namespace {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

struct Program {
    explicit Program(const std::string& folder)
        : world(GameWorldOptions{1, folder, {}}, OnlineOptions{folder, folder}) {
        GameRoot& root = *world.root;
        std::string error;
        root.gameDataTable.Load([&root](const std::string& f, std::string& why) { return root.LoadByteBuf(f, why); },
                                error);
        world.Step(0);
    }
    // Frames until `done`; while a backend answer is on its way the loop waits for it.
    template <class Pred>
    bool Run(Pred done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (world.account.PendingRequests() > 0 && engine::MainThread::PendingCount() == 0) {
                std::this_thread::yield();
                continue;
            }
            world.Step();
        }
        return true;
    }
    int Login() {
        int isNew = -1;
        world.account.initSDK([&isNew](int n) { isNew = n; });
        Run([&] { return isNew >= 0 || world.account.dialog.has_value(); });
        return isNew;
    }
    GameWorld world;
};

void BM_ReturningPlayerLogin(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    onlinetest::NtpServer ntp;
    NetworkTime::GetInstance()->TIME_SERVER_URL = ntp.Address();
    const std::string folder = MakeTempFolder();
    {
        Program first(folder);
        if (first.Login() != 1) return state.SkipWithError("the first login did not make a new player");
        bool named = false;
        first.world.account.NewPlayer("Returning", [&](Config::ErrorCode c, auto) {
            named = c == Config::ErrorCode::Success;
        });
        if (!first.Run([&] { return named; })) return state.SkipWithError("naming failed");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(folder);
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
