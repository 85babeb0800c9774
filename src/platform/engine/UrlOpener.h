// Opening web addresses with the desktop's opener (xdg-open): only http and https addresses,
// started with posix_spawn and an argument vector, never through a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // Starts argv[0] (searched on PATH) with the arguments; true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // "http://" or "https://" (any letter case), a host, at most 2048 characters, and no
    // blank or control character anywhere.
    static bool IsWebAddress(std::string_view url);
    // The real launcher: posix_spawnp, the child reaped by a detached thread, which then
    // calls `exited` (when given) with whether the program ended with status 0.
    static bool Spawn(const std::vector<std::string>& argv,
                      std::function<void(bool succeeded)> exited = {});
};

}  // namespace engine
