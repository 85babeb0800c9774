// What the online code fills in and reads of the game above it, which it does not include:
// the tuning values that the backend's title data sets, the build's version and channel,
// and the reader of the daily level's text. Bound where the scene is built; a null field is
// skipped, as in a test of the online code alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GameLinks {
    // The tuning values, under the names of the game's settings.
    struct Tuning {
        std::string* versionConfig = nullptr;
        int32_t* versionCode = nullptr;
        std::string* DownLoadURL = nullptr;
        float* addSpeed = nullptr;
        float* beginSpeed = nullptr;
        float* highSpeed = nullptr;
        float* zenSpeed = nullptr;
        float* maxSpeed = nullptr;
        int32_t* beginToHighMatchNumer = nullptr;
        float* scorePowNum = nullptr;
        bool* zenUnlock = nullptr;
        float* sandBeginSpeed = nullptr;
        float* sandMaxSpeed = nullptr;
        float* matchSpeed = nullptr;
        float* matchSpeedTime = nullptr;
    };
    // The level bytes of a daily level's title-data text, or none with the reason in `why`.
    using DailyLevelReader =
        std::function<std::optional<std::vector<uint8_t>>(std::string_view text, std::string& why)>;

    Tuning tuning;
    const std::string* version = nullptr;  // the build, as the bootstrap names it
    const std::string* channel = nullptr;
    DailyLevelReader readDailyLevel;

    const std::string& Version() const { return version ? *version : kNone; }
    const std::string& Channel() const { return channel ? *channel : kNone; }

private:
    static inline const std::string kNone;
};
