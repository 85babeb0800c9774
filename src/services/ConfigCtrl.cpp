/*
 * Start reads the saved settings and hands the volumes and the haptics switch on to the screens,
 * the audio and the haptics. After that, Update runs a small cycle for each leaderboard: a raised
 * flag means the list should be fetched again, the matching Finsh method lowers it and zeroes its
 * timer, and Update counts that timer only while the flag is down.
 */
#include "services/ConfigCtrl.h"

#include <algorithm>
#include <cmath>

#include "online/AccountSDK.h"
#include "online/ScreenRequests.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/HapitcManager.h"

ConfigCtrl::ConfigCtrl(engine::PlayerPrefs& prefs, AudioComponent* audio, AccountSDK* account)
    : prefs_(prefs), audio_(audio), account_(account) {}

namespace {

// A stored volume, 0 to 1: a value outside is taken to the nearer end, one that is not a
// number (a hand-edited file) counts as missing.
float Volume(const engine::PlayerPrefs& prefs, const char* key) {
    const float v = prefs.GetFloat(key, 1);
    // NaN is tested first because it compares false with both bounds, so the clamp would hand it
    // back unchanged.
    return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void ConfigCtrl::Start() {
    bgmVolume = Volume(prefs_, "bgmVolume");
    soundVolume = Volume(prefs_, "soundVolume");
    hapticsOpen = prefs_.GetInt("hapticsOpen", 1) == 1;
    virtualKey = prefs_.GetInt("virtualKey", 0) == 1;
    batterySaver = prefs_.GetInt("batterySaver", 0) == 1;

    if (screens) screens->SetSoundVolume(soundVolume);
    if (audio_) audio_->m_AudioManager.BGMEvent.SetVolume(bgmVolume);
    HapitcManager::SetHapticsActive(hapticsOpen);
}

void ConfigCtrl::RaiseDaily() {
    reloadRankDaily = true;
    reloadRankDailyFive = true;
}

void ConfigCtrl::Update() {
    const float dt = engine::Time::deltaTime;

    // A new day makes yesterday's daily lists stale.
    if (account_) {
        // The remembered day starts at 0, so the first different day seen raises both daily flags;
        // later frames of that day change nothing.
        const float today = static_cast<float>(account_->curDataTime.day);
        if (reloadRankDailyDay != today) {
            RaiseDaily();
            reloadRankDailyDay = today;
        }
    }
    if (!reloadRankNormal) {
        reloadRankNormalSec += dt;
        if (reloadRankNormalSec > reloadTime) reloadRankNormal = true;
    }
    if (!reloadRankZen) {
        reloadRankZenSec += dt;
        if (reloadRankZenSec > reloadTime) reloadRankZen = true;
    }
    if (!reloadRankDaily) {
        reloadRankDailySec += dt;
        // Either daily timer raises both flags: with reloadTime 600, lists fetched at 0 and 300
        // seconds both go stale just after 600.
        if (reloadRankDailySec > reloadTime) RaiseDaily();
    }
    if (!reloadRankDailyFive) {
        reloadRankDailyFiveSec += dt;
        if (reloadRankDailyFiveSec > reloadTime) RaiseDaily();
    }
}

void ConfigCtrl::ReloadNormalFinsh() {
    reloadRankNormal = false;
    reloadRankNormalSec = 0;
}

void ConfigCtrl::ReloadZenFinsh() {
    reloadRankZen = false;
    reloadRankZenSec = 0;
}

void ConfigCtrl::ReloadDailyFinsh() {
    reloadRankDaily = false;
    reloadRankDailySec = 0;
}

void ConfigCtrl::ReloadDailyFinshFive() {
    reloadRankDailyFive = false;
    reloadRankDailyFiveSec = 0;
}
