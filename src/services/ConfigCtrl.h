// Tuning values (built-in defaults, replaced by the backend's game data), the player's
// local settings, a few values from the backend, and the leaderboard reload flags.
#pragma once

#include <cstdint>
#include <string>

#include "build_settings.h"
#include "platform/engine/Component.h"

namespace engine {
class PlayerPrefs;
}
class AudioComponent;
class AccountSDK;
class ScreenRequests;

class ConfigCtrl : public engine::Component {
public:
    // audio and account may be null (tests): their parts of Start and Update are skipped.
    ConfigCtrl(engine::PlayerPrefs& prefs, AudioComponent* audio, AccountSDK* account);
    // The local preference store the settings live in (the screens keep a few keys there too).
    engine::PlayerPrefs& prefs() { return prefs_; }
    // The screens, whose button clicks follow the sound volume; none: there are no clicks.
    ScreenRequests* screens = nullptr;

    // Reads the four local settings and applies them.
    void Start() override;
    // Advances the leaderboard reload timers.
    void Update() override;

    // A leaderboard was fetched: it is fresh again.
    void ReloadNormalFinsh();
    void ReloadZenFinsh();
    void ReloadDailyFinsh();
    void ReloadDailyFinshFive();

    std::string versionConfig = "null";
    int32_t versionCode = 0;
    std::string DownLoadURL = build_settings::kStorePage;
    float addSpeed = 2;
    float beginSpeed = 58;
    float highSpeed = 180;
    float zenSpeed = 30;
    float maxSpeed = 75;
    int32_t beginToHighMatchNumer = 5;
    float scorePowNum = 10;
    bool zenUnlock = false;
    float sandBeginSpeed = 25;
    float sandMaxSpeed = 35;
    float matchSpeed = 20;
    float matchSpeedTime = 3;
    float bgmVolume = 1;
    float soundVolume = 1;
    bool hapticsOpen = true;
    bool virtualKey = false;
    bool batterySaver = false;  // every screen drawn at 30 frames a second at most
    bool reloadRankNormal = true;
    bool reloadRankZen = true;
    bool reloadRankDaily = true;
    bool reloadRankDailyFive = true;
    float reloadRankNormalSec = 0;
    float reloadRankZenSec = 0;
    float reloadRankDailySec = 0;
    float reloadRankDailyFiveSec = 0;
    float reloadRankDailyDay = 0;
    float reloadTime = 600;

private:
    void RaiseDaily();

    engine::PlayerPrefs& prefs_;
    AudioComponent* audio_;
    AccountSDK* account_;
};
