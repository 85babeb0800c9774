/*
 * Fetches named title-data values from the backend and writes them through the pointers in
 * links_.tuning, the telemetry switches and two public fields. The start-up path runs
 * ReadStartupData, ApplyStartupData and CheckVersion, each handing goOn to the next; a fault ends
 * the chain without running it. The game-data path builds its request from the GameDataTargets
 * table and applies the answer by walking the same table, so the keys asked for and the keys
 * applied cannot differ.
 */
#include "online/RemoteConfig.h"

#include <array>
#include <type_traits>
#include <utility>
#include <variant>

#include "online/BackendCalls.h"
#include "online/GameLinks.h"
#include "online/OnlineDialogs.h"
#include "online/PlayerTelemetry.h"
#include "online/TitleValue.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

namespace {

// The start-up keys, in the order they are asked for.
const std::vector<std::string> kStartupKeys = {"VersionCode",  "VersionMin",    "VersoinRecommend",
                                               "DownLoadURL",  "UnlockZenTime", "OpenBanner"};

// Where a game-data value goes; null: read and checked, not kept.
using Target = std::variant<std::string*, int32_t*, float*, bool*>;

// Every game-data key in the order it is applied, with its target.
std::array<std::pair<const char*, Target>, 15> GameDataTargets(const GameLinks::Tuning& t) {
    // The pointer type of a row picks the variant alternative and with it the parser in Apply. The
    // array size must equal the number of rows: a larger one leaves entries with a null name, from
    // which CreateNormalDataKey would build a std::string.
    return {{
        {"VersionConfig", t.versionConfig},
        {"VersionCode", t.versionCode},
        {"SpeedAdd", t.addSpeed},
        {"BeginSpeed", t.beginSpeed},
        {"HighSpeed", t.highSpeed},
        {"ZenSpeed", t.zenSpeed},
        {"MaxSpeed", t.maxSpeed},
        {"BeginToHighMatchNumber", t.beginToHighMatchNumer},
        {"ScorePowNum", t.scorePowNum},
        {"MatchSpeed", t.matchSpeed},
        {"MatchSpeedTime", t.matchSpeedTime},
        {"SandBeginSpeed", t.sandBeginSpeed},
        {"SandMaxSpeed", t.sandMaxSpeed},
        {"EnableWritePlayerEvent", &PlayerTelemetry::enableWritePlayerEvent},
        {"EnableUpdatePlayerStatistics", &PlayerTelemetry::enableUpdatePlayerStatistics},
    }};
}

// Parses `value` into `field` (when there is one); the kind of value expected when it does
// not parse, null when it does.
const char* Apply(const std::string& value, const Target& target) {
    // The value is parsed before the field is tested, so a malformed one is a fault even where the
    // target is null.
    return std::visit(
        [&value](auto* field) -> const char* {
            using T = std::remove_pointer_t<decltype(field)>;
            std::optional<T> parsed;
            if constexpr (std::is_same_v<T, std::string>) parsed = value;
            else if constexpr (std::is_same_v<T, int32_t>) parsed = TitleValue::Int(value);
            else if constexpr (std::is_same_v<T, float>) parsed = TitleValue::Float(value);
            else parsed = TitleValue::Bool(value);
            if (!parsed) {
                // A string target takes the value as it is and cannot fail, so the last branch is
                // reached by switches only.
                if constexpr (std::is_same_v<T, int32_t>) return "a whole number";
                else if constexpr (std::is_same_v<T, float>) return "a number";
                else return "true or false";
            }
            if (field) *field = *parsed;
            return nullptr;
        },
        target);
}

// A null field drops the value.
template <class T>
void Set(T* field, const T& value) {
    if (field) *field = value;
}

}  // namespace

// callBack gets a pointer into the backend's answer on success and null on failure; one that needs
// the values later must copy them.
void RemoteConfig::GetTitleDataByKeyList(const std::vector<std::string>& keys, TitleDataListCallback callBack) {
    calls_.Send(&BackendClient::GetTitleData, backend::GetTitleDataRequest{keys},
                [callBack](const backend::GetTitleDataResult& r) {
                    if (callBack) callBack(Code::Success, &r.Data);
                },
                [this, callBack](const BackendError& e) {
                    calls_.PlayFabErrorCommon(e, true, true);
                    if (callBack) callBack(Code::CommonError, nullptr);
                });
}

void RemoteConfig::GetTitleDataByKey(const std::string& key, TitleDataCallback callBack) {
    GetTitleDataByKeyList({key}, [key, callBack](Code code, const std::map<std::string, std::string>* data) {
        if (!callBack) return;
        // With null data the iterator is only a placeholder; the test below checks data before
        // comparing it. A key missing from a successful answer is reported as CommonError, like a
        // failed request.
        const auto it = data ? data->find(key) : decltype(data->end()){};
        if (code == Code::Success && data && it != data->end())
            callBack(Code::Success, it->second);
        else
            callBack(Code::CommonError, std::nullopt);
    });
}

void RemoteConfig::ReadStartupData(std::function<void()> goOn) {
    Log::Info("===游戏数据加载Start===");
    GetTitleDataByKeyList(kStartupKeys, [this, goOn](Code code, const std::map<std::string, std::string>* data) {
        if (code != Code::Success || !data) return;  // the error dialog is up
        Log::Info("===游戏数据加载完毕===");
        ApplyStartupData(*data, goOn);
    });
}

// Nothing runs after this, so the loading indicator has to be taken off here.
void RemoteConfig::StopStartup(const std::string& why) {
    Log::Error("start-up stopped: " + why);
    dialogs_.SetLoading(false);
    dialogs_.ShowMessage(Config::playfabError + why, {}, true);
}

// The pointer returned refers into `data` and is valid only as long as that map.
const std::string* RemoteConfig::StartupText(const std::map<std::string, std::string>& data, const char* key) {
    const auto it = data.find(key);
    if (it != data.end()) return &it->second;
    StopStartup(std::string("the title data has no \"") + key + "\"");
    return nullptr;
}

// A missing key has already stopped the start-up in StartupText, so only a failed parse stops it
// here: VersionMin "1.5" shows that key and value with "is not a whole number".
std::optional<int32_t> RemoteConfig::StartupNumber(const std::map<std::string, std::string>& data, const char* key) {
    const std::string* value = StartupText(data, key);
    if (!value) return std::nullopt;
    const auto n = TitleValue::Int(*value);
    if (!n)
        StopStartup(std::string("title data \"") + key + "\" = " + TitleValue::Shown(*value) + " is not a whole number");
    return n;
}

// Each key in turn; a missing or malformed one stops the start-up there, named in the log
// (with its value) and on screen.
void RemoteConfig::ApplyStartupData(const std::map<std::string, std::string>& data, const std::function<void()>& goOn) {
    const auto versionCode = StartupNumber(data, "VersionCode");
    if (!versionCode) return;
    // Values set before a later key stops the start-up stay set.
    Set(links_.tuning.versionCode, *versionCode);
    const std::string* url = StartupText(data, "DownLoadURL");
    if (!url) return;
    Set(links_.tuning.DownLoadURL, *url);
    const std::string* unlockZen = StartupText(data, "UnlockZenTime");
    if (!unlockZen) return;
    const auto unlockTime = TitleValue::Date(*unlockZen);
    if (!unlockTime)
        return StopStartup("title data \"UnlockZenTime\" = " + TitleValue::Shown(*unlockZen) + " is not a date-time");
    unlockZenTime = *unlockTime;
    const std::string* banner = StartupText(data, "OpenBanner");
    if (!banner) return;
    // Only the exact text "true" turns the banner on; "True" or any other text leaves it off and
    // does not stop the start-up.
    openBanner = *banner == "true";
    CheckVersion(data, *url, goOn);
}

void RemoteConfig::CheckVersion(const std::map<std::string, std::string>& data, const std::string& downloadUrl,
                                const std::function<void()>& goOn) {
    // A version text that does not parse counts as 0, which is below any positive VersionMin. With
    // VersionMin 100 and VersoinRecommend 110, version 99 is refused, 105 gets the question and
    // 110 goes on directly.
    const auto version = TitleValue::Int(links_.Version()).value_or(0);
    const auto versionMin = StartupNumber(data, "VersionMin");
    if (!versionMin) return;
    if (version < *versionMin) {
        dialogs_.SetLoading(false);
        // goOn is not run on this path; the button only opens the download page.
        dialogs_.ShowMessage(Config::verionTip, [downloadUrl] { engine::Application::OpenURL(downloadUrl); }, true);
        return;
    }
    const auto recommended = StartupNumber(data, "VersoinRecommend");
    if (!recommended) return;
    if (version >= *recommended) {
        goOn();
        return;
    }
    dialogs_.SetLoading(false);
    auto next = calls_.Guard([this, goOn] {
        goOn();
        dialogs_.SetLoading(true);
    });
    // Both buttons continue the start-up through their own copy of next; the first also opens the
    // download page.
    dialogs_.ShowQuestion(
        Config::verionReTip,
        [downloadUrl, next]() mutable {
            engine::Application::OpenURL(downloadUrl);
            next();
        },
        next);
}

std::vector<std::string> RemoteConfig::CreateNormalDataKey() {
    std::vector<std::string> keys;
    // Only the names are used, so an empty Tuning serves and nothing is written through the
    // targets.
    for (const auto& [key, target] : GameDataTargets({})) keys.push_back(key);
    return keys;
}

bool RemoteConfig::SetGameNormalData(const std::map<std::string, std::string>& data) {
    // Values are written as the walk proceeds and are not rolled back. If MaxSpeed is malformed,
    // the six keys before it are already applied, while MatchSpeed, the two telemetry switches and
    // the others after it keep what they had.
    for (const auto& [key, target] : GameDataTargets(links_.tuning)) {
        const auto it = data.find(key);
        // An absent key is no fault; its target keeps its value.
        if (it == data.end()) continue;
        if (const char* fault = Apply(it->second, target)) {
            Log::Error(std::string("game data: title data \"") + key + "\" = " + TitleValue::Shown(it->second) +
                       " is not " + fault + "; the keys after it keep their values");
            return false;
        }
    }
    return true;
}

void RemoteConfig::GetGameData(SdkCallback callBack) {
    calls_.Send(&BackendClient::GetTitleData, backend::GetTitleDataRequest{CreateNormalDataKey()},
                [this, callBack](const backend::GetTitleDataResult& r) {
                    // The result is not passed on: callBack gets Success once the backend has
                    // answered, and a malformed value shows only in the log.
                    SetGameNormalData(r.Data);
                    if (callBack) callBack(Code::Success);
                },
                [this, callBack](const BackendError& e) {
                    calls_.PlayFabErrorCommon(e, true, true);
                    if (callBack) callBack(Code::CommonError);
                });
}
