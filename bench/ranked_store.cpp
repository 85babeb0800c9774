// ranked_store DIR N: a backend store in DIR (made and seeded when there is none) holding N
// named accounts with scores on the Normal and daily boards, for a server to be measured on
// (bench/server_figures.sh). Not a benchmark itself.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RankedAccounts.h"
#include "build_settings.h"
#include "platform/backend/Service.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ranked_store DIR ACCOUNTS\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    std::string error;
    auto service = backend::Service::Open(
        {argv[1], std::string(build_settings::kAssetDir) + "/backend", build_settings::kBackendTitleId, {}}, error);
    if (!service || count < 1) {
        std::fprintf(stderr, "ranked_store: %s\n", service ? "ACCOUNTS is a whole number above 0" : error.c_str());
        return 1;
    }
    bench::PopulateRankedAccounts(*service, count);
    backend::Service::Close(std::move(service));
    return 0;
}
