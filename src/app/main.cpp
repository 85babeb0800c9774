// sandwell: the game in a window, or one of the headless tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/DesktopApp.h"
#include "app/PlayTool.h"
#include "app/LevelTool.h"
#include "app/SimTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "sim") return RunSim({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "level") return RunLevel({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "play") return RunPlay({args.begin() + 1, args.end()});
    if (args.empty() || args[0].rfind("--", 0) == 0) return RunDesktop(args);
    std::fprintf(stderr,
                 "usage: sandwell [--data-dir DIR]  (the game in a window)\n"
                 "       sandwell sim|play|level ...\n");
    return 2;
}
