// What the game asks of the device: where its private data lives, which platform it runs
// on, opening a web address and quitting.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Application {
public:
    // The persistent data folder: `explicitDir` when given, else $SANDWELL_DATA_DIR, else
    // $XDG_DATA_HOME/sandwell, else ~/.local/share/sandwell. Missing folders are created
    // for the player alone (0700); temporary files that an interrupted write left there are
    // removed. Empty (and logged) when it cannot be created.
    static std::string ResolveDataDir(const std::string& explicitDir = {});

    // "Android", "IPhonePlayer" or, here, "LinuxPlayer".
    static const char* platform() { return "LinuxPlayer"; }
    static bool IsIPhone() { return false; }

    // Desktop stand-ins: the address is recorded (and logged) instead of opened; quitting
    // raises a flag the frame loop reads.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls() { return openedUrls_; }
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }

private:
    static inline std::vector<std::string> openedUrls_;
    static inline bool quitRequested_ = false;
};

}  // namespace engine
