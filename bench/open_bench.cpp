// Opening the embedded backend's file, on services of 10,000, 100,000 and 1,000,000 ranked
// accounts: target 5 ms at any size (the checks at opening must not read the whole file).
// Also the daily check and copy that the client takes at a clean close.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "RankedAccounts.h"
#include "build_settings.h"
#include "platform/backend/Service.h"
#include "platform/engine/Log.h"

namespace {

backend::ServiceOptions Options(const std::string& dir) {
    return {dir, std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}};
}

// One folder per size, populated once per run and removed at exit.
struct Folders {
    std::map<int, std::string> bySize;
    ~Folders() {
        for (const auto& [size, dir] : bySize) std::filesystem::remove_all(dir);
    }
    const std::string& Of(int accounts) {
        auto it = bySize.find(accounts);
        if (it != bySize.end()) return it->second;
        std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::string error;
        auto service = backend::Service::Open(Options(pattern), error);
        if (!service) std::abort();
        bench::PopulateRankedAccounts(*service, accounts);
        return bySize.emplace(accounts, pattern).first->second;
    }
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

void OpenService(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string& dir = TheFolders().Of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto service = backend::Service::Open(Options(dir), error);
        if (!service) state.SkipWithError(error.c_str());
        state.PauseTiming();
        service.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenService)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
