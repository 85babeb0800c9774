// The remote configuration in the backend's title data: the start-up values with the version
// check, read once after the login, and the game data (the tuning values and the telemetry
// switches), read before each game. Every game-data key is listed once, with where its value
// goes (GameDataTargets in the .cpp).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "online/DateTime.h"
#include "online/OnlineCallbacks.h"

class BackendCalls;
class OnlineDialogs;
struct GameLinks;

class RemoteConfig {
public:
    DateTime unlockZenTime;  // accounts created before it have Zen mode unlocked
    bool openBanner = false;

    RemoteConfig(BackendCalls& calls, OnlineDialogs& dialogs, const GameLinks& links)
        : calls_(calls), dialogs_(dialogs), links_(links) {}

    void GetTitleDataByKeyList(const std::vector<std::string>& keys, TitleDataListCallback callBack);
    void GetTitleDataByKey(const std::string& key, TitleDataCallback callBack);
    // Reads and applies the start-up values, then checks the version: `goOn` runs when this
    // build may go on. A missing or malformed value stops the start-up at a dialog.
    void ReadStartupData(std::function<void()> goOn);

    // The game-data keys, in the order they are applied.
    static std::vector<std::string> CreateNormalDataKey();
    // Applies the game-data keys present in `data`, in the order of CreateNormalDataKey; a
    // value that does not parse is logged with its key and stops it there. False then.
    bool SetGameNormalData(const std::map<std::string, std::string>& data);
    void GetGameData(SdkCallback callBack);

private:
    void ApplyStartupData(const std::map<std::string, std::string>& data, const std::function<void()>& goOn);
    void CheckVersion(const std::map<std::string, std::string>& data, const std::string& downloadUrl,
                      const std::function<void()>& goOn);
    void StopStartup(const std::string& why);
    // The text of `key`, or null with the start-up stopped.
    const std::string* StartupText(const std::map<std::string, std::string>& data, const char* key);
    std::optional<int32_t> StartupNumber(const std::map<std::string, std::string>& data, const char* key);

    BackendCalls& calls_;
    OnlineDialogs& dialogs_;
    const GameLinks& links_;
};
