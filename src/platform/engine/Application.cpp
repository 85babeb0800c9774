#include "platform/engine/Application.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

// Creates every missing folder of `dir` readable by the player alone (0700); folders that
// exist keep their modes. The reason when it fails, else empty.
std::string CreatePrivateFolders(const std::string& dir) {
    std::filesystem::path sofar;
    for (const auto& part : std::filesystem::path(dir)) {
        sofar /= part;
        if (::mkdir(sofar.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return std::strerror(errno);
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "it is not a folder";
    return {};
}

// $SANDWELL_DATA_DIR, else $XDG_DATA_HOME/sandwell, else ~/.local/share/sandwell.
std::string DefaultDataDir() {
    if (const char* env = std::getenv("SANDWELL_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sandwell";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sandwell";
    return "sandwell-data";
}

// A write that a kill interrupted leaves its temporary file behind.
void RemoveUnfinishedWrites(const std::string& dir) {
    if (const int n = RemoveStaleTempFiles(dir); n > 0)
        Log::Info("removed " + std::to_string(n) + " unfinished temporary file" + (n == 1 ? "" : "s") +
                  " from " + dir);
}

}  // namespace

std::string Application::DataDirPath(const std::string& explicitDir) {
    return explicitDir.empty() ? DefaultDataDir() : explicitDir;
}

std::string Application::ResolveDataDir(const std::string& explicitDir) {
    const std::string dir = explicitDir.empty() ? DefaultDataDir() : explicitDir;
    if (const std::string why = CreatePrivateFolders(dir); !why.empty()) {
        Log::Error("cannot create the data folder " + dir + ": " + why);
        return {};
    }
    RemoveUnfinishedWrites(dir);
    return dir;
}

std::string Application::ClaimDataDir(const std::string& explicitDir, const std::string& holder,
                                      DataFolderLock& lock, std::string& error) {
    const std::string dir = explicitDir.empty() ? DefaultDataDir() : explicitDir;
    if (const std::string why = CreatePrivateFolders(dir); !why.empty()) {
        error = "cannot create the data folder " + dir + ": " + why;
        return {};
    }
    if (!lock.Take(dir, holder, error)) return {};
    RemoveUnfinishedWrites(dir);
    return dir;
}

bool Application::OpenURL(const std::string& url, std::function<void()> failed) {
    if (!UrlOpener::IsWebAddress(url)) {
        std::string shown;  // the address as it can be read in one log line
        for (char c : url.substr(0, 200)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        Log::Warning("refused to open '" + shown + "': only http and https addresses are opened");
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", url};
    // The opener's own failure (no browser) is known only when it ends, on its reaper thread.
    const auto exited = [url, failed](bool succeeded) {
        if (succeeded) return;
        MainThread::Post([url, failed] {
            Log::Warning("xdg-open could not open " + url);
            if (failed) failed();
        });
    };
    if (!(urlLauncher_ ? urlLauncher_(argv) : UrlOpener::Spawn(argv, exited))) {
        Log::Warning("could not start xdg-open for " + url);
        if (failed) failed();
        return false;
    }
    Log::Info("open " + url);
    openedUrls_.push_back(url);
    return true;
}

}  // namespace engine
