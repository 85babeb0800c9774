// Opening the embedded backend's file, on services of 10,000, 100,000 and 1,000,000 ranked
// accounts: target 5 ms at any size (the checks at opening must not read the whole file).
// Also the whole-file check and the copy that a clean close takes once a day, which grow
// with the file and are measured, not bounded.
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

// A clean close on a day without a copy: the whole-file check, then the copy.
void CloseWithTheDaysCopy(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string& dir = TheFolders().Of(static_cast<int>(state.range(0)));
    int64_t day = 0;
    for (auto _ : state) {
        state.PauseTiming();
        backend::ServiceOptions options = Options(dir);
        const int64_t now = 1'800'000'000'000 + 86'400'000 * ++day;  // a new day each time
        options.clock = [now] { return now; };
        std::string error;
        auto service = backend::Service::Open(options, error);
        if (!service) state.SkipWithError(error.c_str());
        state.ResumeTiming();
        backend::Service::Close(std::move(service));
    }
}
BENCHMARK(CloseWithTheDaysCopy)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
