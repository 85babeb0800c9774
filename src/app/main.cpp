// sandwell: the game in a window, or one of the headless tools.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/BackendTool.h"
#include "app/DesktopApp.h"
#include "app/PlayTool.h"
#include "app/ServerTool.h"
#include "app/LevelTool.h"
#include "app/LoadTestTool.h"
#include "app/SimTool.h"
#include "app/UiPreviewTool.h"

namespace {

constexpr const char* kUsage =
    "usage: sandwell [--data-dir DIR]  (the game in a window)\n"
    "       sandwell sim|play|level|backend|ui ... (headless tools; each takes --help)\n"
    "       sandwell server --listen ADDR:PORT ... (the shared game service; takes --help)\n"
    "       sandwell loadtest --server URL ... (many players at once against a server; takes --help)\n";

// The first argument picks the tool, which gets only what follows its name: "sim --help" hands
// RunSim just "--help". The tool's result becomes the exit status.
int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "sim") return RunSim({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "level") return RunLevel({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "play") return RunPlay({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "ui") return RunUi({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "backend") return RunBackend({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "server") return RunServer({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "loadtest") return RunLoadTest({args.begin() + 1, args.end()});
    // Must come before the "--" test below, which "--help" would also pass and so open the game.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s", kUsage);
        return 0;
    }
    // rfind from position 0 can match only at the start, so this is a prefix test. The desktop
    // game gets the whole list, its first option included.
    if (args.empty() || args[0].rfind("--", 0) == 0) return RunDesktop(args);
    // An unknown word or a single-dash option such as "-x" ends here with status 2, unlike the 0
    // of requested help.
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing the game throws is meant to get here; if something does, the run still ends
    // with a message and exit 1 instead of an abort.
    try {
        // The list skips the program name and is built inside the try, so running out of memory
        // here is reported too.
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand first.
        std::fflush(stdout);
        std::fprintf(stderr, "sandwell: out of memory\n");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "sandwell: stopped by an unexpected error: %s\n", e.what());
    }
    return 1;
}
