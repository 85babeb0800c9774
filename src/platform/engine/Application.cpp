#include "platform/engine/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine {

std::string Application::ResolveDataDir(const std::string& explicitDir) {
    std::string dir = explicitDir;
    if (dir.empty()) {
        if (const char* env = std::getenv("SANDWELL_DATA_DIR"); env && *env) {
            dir = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::string(xdg) + "/sandwell";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::string(home) + "/.local/share/sandwell";
        } else {
            dir = "sandwell-data";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + dir + ": " + ec.message());
        return {};
    }
    return dir;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("open " + url);
    openedUrls_.push_back(url);
}

}  // namespace engine
