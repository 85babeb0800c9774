// What the game asks of the device: where its private data lives, which platform it runs
// on, opening a web address and quitting.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/DataFolderLock.h"
#include "platform/engine/UrlOpener.h"

namespace engine {

class Application {
public:
    // The persistent data folder: `explicitDir` when given, else $SANDWELL_DATA_DIR, else
    // $XDG_DATA_HOME/sandwell, else ~/.local/share/sandwell. Missing folders are created
    // for the player alone (0700); temporary files that an interrupted write left there are
    // removed. Empty (and logged) when it cannot be created.
    static std::string ResolveDataDir(const std::string& explicitDir = {});
    // The same folder for the program `holder` ("sandwell play") that keeps a player's data
    // there: `lock` is taken before anything in the folder is touched. Empty with `error` set
    // when the folder cannot be made or another program holds it; nothing in it has then
    // changed.
    static std::string ClaimDataDir(const std::string& explicitDir, const std::string& holder,
                                    DataFolderLock& lock, std::string& error);
    // The same folder's path, without creating or cleaning anything.
    static std::string DataDirPath(const std::string& explicitDir = {});

    // "Android", "IPhonePlayer" or, here, "LinuxPlayer".
    static const char* platform() { return "LinuxPlayer"; }
    // The application's package identifier.
    static const char* identifier() { return "io.sandwell.game"; }
    static bool IsIPhone() { return false; }

    // Opens an http or https address with the desktop's opener (UrlOpener); anything else is
    // logged and refused (false). Opened addresses are also listed, for tests and tools.
    // `failed` runs on the main thread when a web address could not be opened: the opener
    // could not be started, or it ended with an error (no browser to open it with).
    static bool OpenURL(const std::string& url, std::function<void()> failed = {});
    // Tests and headless tools replace the launcher so no browser starts; empty: the real one.
    static void SetUrlLauncher(UrlOpener::Launcher launcher) { urlLauncher_ = std::move(launcher); }
    static const std::vector<std::string>& OpenedUrls() { return openedUrls_; }
    // Quitting raises a flag the frame loop reads.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    // Tests: the next run starts without a request.
    static void ClearQuitRequest() { quitRequested_ = false; }

private:
    static inline std::vector<std::string> openedUrls_;
    static inline UrlOpener::Launcher urlLauncher_;
    static inline bool quitRequested_ = false;
};

}  // namespace engine
