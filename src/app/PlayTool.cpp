// `sandwell play`: reads the command line and the script, claims the data folder, and feeds
// the script to a PlaySession one line at a time, naming the line that fails. Every input is
// bounded (line length, script size, numbers), so a hostile script fails with its line named
// instead of running away.

#include "app/PlayTool.h"

#include <stdlib.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/JsonLogSink.h"
#include "app/PlayBoot.h"
#include "app/PlayOnlineCommands.h"
#include "app/PlaySession.h"
#include "app/PlayUiCommands.h"
#include "app/ScriptClock.h"
#include "app/ScriptLines.h"
#include "app/ToolArgs.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Utf8.h"
#include "platform/net/HttpClient.h"

namespace {

constexpr const char* kUsage =
    "usage: sandwell play [--seed S] [--data-dir DIR] [--backend DIR] [--clock TIME] [--script FILE|-]\n"
    "                     [--server URL [--server-ca FILE]]";
constexpr const char* kHelp =
    "Runs a game headless from a script, one command a line (# starts a comment), and prints\n"
    "every event and log line as JSON. Without --script it plays the demo game.\n"
    "--clock TIME (UTC, as 2027-01-02T15:59:30Z): the run's wall clock, the embedded backend's\n"
    "time and network time's, starts at TIME and moves only by the frames the script steps.\n"
    "--server URL (http:// or https://): play against that `sandwell server` instead of the\n"
    "embedded backend (https checks the server's certificate, against --server-ca FILE if given);\n"
    "the store account stays in the data folder, and title-data writes the store of --backend DIR\n"
    "(the server's data folder, on the server's machine), if given.\n"
    "\n"
    "  start normal|zen|daily|guide   frames N (0 to 100000)   move DX (-80 to 80)\n"
    "  rotate  hold  drop  fast  normal  rebirth  abandon (these two through their dialogs)\n"
    "  touch begin|move|end X Y       skill TYPE X Y\n"
    "  save  resume normal|zen|daily  dump FILE  screenshot FILE\n"
    "Online (the embedded backend in --backend DIR, else in the data folder):\n";

// A folder of its own for the demo's dumps: the data folder, or a new temporary one.
std::string DemoFolder(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-demo-XXXXXX").string();
    // mkdtemp creates the folder and writes its name over the X's in place, so `pattern` then
    // holds the real path. An empty result means failure. Nothing here removes the folder, so the
    // dumps are still there after the run.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int RunPlay(const std::vector<std::string>& args) {
    const ToolArgs opts =
        ToolArgs::Parse(args, {"--seed", "--script", "--data-dir", "--backend", "--clock", "--server", "--server-ca"});
    if (opts.help) {
        std::printf("%s\n\n%s%s%s%s", kUsage, kHelp, PlayOnlineCommands::kHelp, PlayUiCommands::kHelp,
                    PlayBoot::kHelp);
        return 0;
    }
    if (!opts.error.empty()) {
        std::fprintf(stderr, "play: %s\n%s\n", opts.error.c_str(), kUsage);
        return 2;
    }
    GameWorldOptions options;
    if (auto seed = opts.Get("--seed")) {
        const auto v = ParseCount(*seed);
        if (!v) {
            std::fprintf(stderr, "play: --seed needs a whole number from 0 to %lld, not %s\n%s\n",
                         LLONG_MAX, Quoted(*seed).c_str(), kUsage);
            return 2;
        }
        options.seed = static_cast<uint64_t>(*v);
    }
    std::shared_ptr<ScriptClock> clock;
    if (auto time = opts.Get("--clock")) {
        const auto start = ScriptClock::Parse(*time);
        if (!start) {
            std::fprintf(stderr, "play: --clock needs a UTC time like 2027-01-02T15:59:30Z, not %s\n%s\n",
                         Quoted(*time).c_str(), kUsage);
            return 2;
        }
        clock = std::make_shared<ScriptClock>(*start);
    }

    std::string scriptName = opts.Get("--script").value_or("");
    const bool demo = scriptName.empty();
    if (demo) scriptName = engine::Resources().FullPath("demo.play");
    ScriptLines script;
    if (std::string error; !script.Open(scriptName, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 1;
    }
    if (scriptName == "-") scriptName = "<stdin>";

    long long noFrame = 0;
    std::string outDir;
    // The data folder is this run's alone until it ends; another program that holds it is
    // named, and nothing in the folder is touched.
    engine::DataFolderLock lock;
    {
        const JsonLogSink sink(noFrame);  // what the data folder's start-up logs is printed
        if (auto dir = opts.Get("--data-dir")) {
            std::string error;
            options.dataDir = engine::Application::ClaimDataDir(*dir, "sandwell play", lock, error);
            if (options.dataDir.empty()) {
                std::fprintf(stderr, "play: %s\n", error.c_str());
                return 1;
            }
        }
        // The demo writes its dumps into a folder of its own, never into the current one.
        if (demo) {
            outDir = DemoFolder(options.dataDir);
            if (outDir.empty()) {
                std::fprintf(stderr, "play: cannot make a folder for the demo's dumps\n");
                return 1;
            }
            engine::Log::Info("the demo writes its dumps into " + outDir);
        }
    }

    OnlineOptions online{options.dataDir, options.dataDir};
    if (auto url = opts.Get("--server")) {
        std::string why;
        if (!net::ServerUrl::Parse(*url, why)) {
            std::fprintf(stderr, "play: --server %s: %s\n%s\n", Quoted(*url).c_str(), why.c_str(), kUsage);
            return 2;
        }
        online.serverUrl = *url;
        online.serverCa = opts.Get("--server-ca").value_or("");
        online.backendDir.clear();  // the maker's commands reach the server's store only through --backend
    } else if (opts.Get("--server-ca")) {
        std::fprintf(stderr, "play: --server-ca goes with --server\n%s\n", kUsage);
        return 2;
    }
    if (auto dir = opts.Get("--backend")) {
        online.backendDir = engine::Application::ResolveDataDir(*dir);
        if (online.backendDir.empty()) {
            std::fprintf(stderr, "play: cannot use %s as the backend folder\n", dir->c_str());
            return 1;
        }
    }
    if (clock) online.wallClock = [clock] { return clock->Now(); };
    PlaySession session(options, outDir, online, clock.get());
    if (!session.ok()) {
        std::fprintf(stderr, "play: %s\n", session.error().c_str());
        return 1;
    }
    session.Begin();
    if (!session.uiError().empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "play: %s\n", session.uiError().c_str());
        return 1;
    }
    int lineNo = 0;
    std::string line;
    bool tooLong = false;
    while (script.Next(line, tooLong)) {
        ++lineNo;
        std::string error;
        if (tooLong) error = "the line is longer than " + std::to_string(ScriptLines::kMaxLine) + " bytes";
        // Text typed into the game, names and file paths all come from the line.
        else if (!engine::IsUtf8(line)) error = "the line is not UTF-8 text";
        if (!error.empty() || !session.Run(line, error)) {
            std::fflush(stdout);
            std::fprintf(stderr, "play: %s line %d: %s\n", scriptName.c_str(), lineNo, error.c_str());
            return 1;
        }
    }
    std::fflush(stdout);
    return 0;
}
