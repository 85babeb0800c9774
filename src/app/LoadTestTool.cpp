/*
 * Runs a load test in two phases over one set of players: all play until a shared deadline, then,
 * once the last has stopped, all check what the server kept. Each thread is handed its own player
 * and, for the checks, its own report; merging and the comparison between players wait for the
 * joins and run on the calling thread. Arguments are checked first, so a usage error ends the run
 * before a player exists.
 */
#include "app/LoadTestTool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "app/LoadPlayer.h"
#include "app/Loopback.h"
#include "app/ToolArgs.h"
#include "platform/backend/RandomId.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kUsage = "usage: sandwell loadtest --server URL --players N --seconds S [--outages]";
constexpr const char* kHelp =
    "Plays N simulated players at once for S seconds against a `sandwell server` on this machine,\n"
    "each doing what the game does online: logging in, naming itself, reading the title data and\n"
    "the boards, picking items for its games, submitting scores, watching videos, opening gifts.\n"
    "Then, with every player stopped, checks that each best score is on its board at its place,\n"
    "each inventory equals what was granted less what was consumed, each count and daily record\n"
    "is what was sent, and that no request was refused that should have passed. Prints the\n"
    "requests per second, p50 and p99 latency per operation and the errors; exit 1 when a check\n"
    "or a request failed. The players are new accounts each run.\n"
    "  --server URL    the server, on a loopback address (http://127.0.0.1:8040)\n"
    "  --players N     1 to 1000\n"
    "  --seconds S     1 to 600\n"
    "  --outages       the server is killed and started again during the run: the players try\n"
    "                  again after a failure, as after the error dialog, and those failures are\n"
    "                  counted apart from the errors\n";
// The help text and the messages in RunLoadTest repeat these limits as words, so they change
// together. Each player takes a thread, so the first also bounds the threads.
constexpr long long kMaxPlayers = 1000, kMaxSeconds = 600;

int Usage(const std::string& why) {
    std::fprintf(stderr, "loadtest: %s\n%s\n", why.c_str(), kUsage);
    return 2;
}

// Runs `work` for every player (and its number), each on a thread of its own; waits for all.
template <class Work>
void EachAtOnce(std::vector<std::unique_ptr<LoadPlayer>>& players, Work work) {
    std::vector<std::thread> threads;
    threads.reserve(players.size());
    // `i` is copied because the loop goes on changing it; the references stay valid because the
    // joins below come before the return.
    for (size_t i = 0; i < players.size(); ++i) threads.emplace_back([&players, &work, i] { work(*players[i], i); });
    for (std::thread& thread : threads) thread.join();
}

// Across players: on each board, a better value stands at a better place, and no two
// players share one.
void CheckPlaces(const std::vector<std::unique_ptr<LoadPlayer>>& players, LoadReport& report, size_t& places) {
    std::map<std::string, std::vector<LoadPlayer::Standing>> boards;
    for (const auto& player : players)
        for (const LoadPlayer::Standing& s : player->standings()) boards[s.board].push_back(s);
    for (auto& [board, standings] : boards) {
        places += standings.size();
        // Sorting by position puts two players who share a place next to each other, so comparing
        // neighbours finds them.
        std::sort(standings.begin(), standings.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
        // Starts at 1, so a board with a single standing has nothing to compare. Gaps between
        // positions pass, and so do equal values at different places: 900 at 1, 700 at 4 and 800
        // at 6 gives one failure, for 700 before 800.
        for (size_t i = 1; i < standings.size(); ++i) {
            const LoadPlayer::Standing &above = standings[i - 1], &below = standings[i];
            if (above.position == below.position || above.value < below.value)
                report.CheckFailed(board + ": " + std::to_string(above.value) + " at " + std::to_string(above.position) +
                                   " stands before " + std::to_string(below.value) + " at " +
                                   std::to_string(below.position));
        }
    }
}

// The report: the load (requests of the play alone), every error, the checks. 0 when all passed.
int Report(const LoadReport& play, const LoadReport& all, double seconds, size_t players, size_t places) {
    // The rate uses the measured time, not the --seconds asked for: 12000 requests in 60.0 s print
    // as 200 per second. Errors come from `all`, so those of the checks count too.
    std::printf("played: %lld requests in %.1f s, %.0f per second; %lld errors, %lld failures while the server was away\n",
                static_cast<long long>(play.Requests()), seconds, static_cast<double>(play.Requests()) / seconds,
                static_cast<long long>(all.Errors()), static_cast<long long>(all.ExpectedFailures()));
    play.PrintOperations(stdout);
    std::printf("checked: %zu players' inventories, counts and daily records, and %zu places on the boards\n", players,
                places);
    const auto& failures = all.CheckFailures();
    // Prints at most 20 failures; the result line still gives their full number.
    for (size_t i = 0; i < failures.size() && i < 20; ++i) std::printf("check failed: %s\n", failures[i].c_str());
    // Expected failures are printed but do not fail the run.
    const bool passed = failures.empty() && all.Errors() == 0;
    if (passed) std::printf("result: passed\n");
    else std::printf("result: FAILED: %zu checks, %lld errors\n", failures.size(), static_cast<long long>(all.Errors()));
    std::fflush(stdout);
    return passed ? 0 : 1;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunLoadTest(const std::vector<std::string>& given) {
    std::vector<std::string> args;
    LoadClient::Options options;
    for (const std::string& arg : given) {
        // Taken out here because it stands without a value, unlike the three options ToolArgs is
        // given.
        if (arg == "--outages") options.outages = true;
        else args.push_back(arg);
    }
    const ToolArgs opts = ToolArgs::Parse(args, {"--server", "--players", "--seconds"});
    if (opts.help) {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return 0;
    }
    if (!opts.error.empty()) return Usage(opts.error);
    // The dereferenced Get calls below rely on this check.
    if (const std::string missing = opts.Missing({"--server", "--players", "--seconds"}); !missing.empty())
        return Usage(missing + " is needed");
    const std::optional<long long> count = ParseCount(*opts.Get("--players"), kMaxPlayers);
    const std::optional<long long> seconds = ParseCount(*opts.Get("--seconds"), kMaxSeconds);
    // ParseCount is given the upper limit, so the lower one is tested here. Zero players would
    // check nothing and still report a pass.
    if (!count || *count < 1) return Usage("--players is a whole number of 1 to 1000");
    if (!seconds || *seconds < 1) return Usage("--seconds is a whole number of 1 to 600");
    options.url = *opts.Get("--server");
    std::string error;
    std::optional<net::ServerUrl> server = net::ServerUrl::Parse(options.url, error);
    if (!server) return Usage("--server: " + error);
    if (!IsLoopbackHost(server->host)) {
        std::fprintf(stderr, "loadtest: %s is not on this machine; the load test plays only against a loopback address\n",
                     Quoted(server->host).c_str());
        return 2;
    }
    options.server = *server;

    engine::Log::SetQuiet(true);
    // Part of every player's name, so runs against the same server do not reuse names.
    const std::string run = backend::RandomHex(4);
    std::vector<std::unique_ptr<LoadPlayer>> players;
    for (long long i = 0; i < *count; ++i)
        players.push_back(std::make_unique<LoadPlayer>(options, "load-" + run + "-" + std::to_string(i),
                                                       static_cast<uint32_t>(i + 1)));
    std::printf("sandwell loadtest: %lld players for %lld s against %s\n", *count, *seconds, options.url.c_str());
    // Flushed so that the line shows during the run even when stdout is buffered.
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    // One deadline for all: a player whose thread starts later plays a little shorter.
    const auto until = start + std::chrono::seconds(*seconds);
    EachAtOnce(players, [until](LoadPlayer& p, size_t) { p.Play(until); });
    // Taken after the joins, so it includes the time the slowest player needs to finish, but not
    // the checks.
    const double played = SecondsSince(start);
    LoadReport play;
    for (const auto& player : players) play.Merge(player->report());

    // Sized before the threads start, so each writes its own element without a lock.
    std::vector<LoadReport> checks(players.size());
    EachAtOnce(players, [&checks](LoadPlayer& p, size_t i) { p.Check(checks[i]); });
    // A copy, so that `play` keeps the load alone for the rate and the latency table.
    LoadReport all = play;
    for (const LoadReport& c : checks) all.Merge(c);
    size_t places = 0;
    CheckPlaces(players, all, places);
    return Report(play, all, played, players.size(), places);
}
