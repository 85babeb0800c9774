#include "services/ConfigCtrl.h"

#include "online/AccountSDK.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/HapitcManager.h"
#include "ui/UIManager.h"

ConfigCtrl::ConfigCtrl(engine::PlayerPrefs& prefs, AudioComponent* audio, AccountSDK* account)
    : prefs_(prefs), audio_(audio), account_(account) {}

void ConfigCtrl::Start() {
    bgmVolume = prefs_.GetFloat("bgmVolume", 1);
    soundVolume = prefs_.GetFloat("soundVolume", 1);
    hapticsOpen = prefs_.GetInt("hapticsOpen", 1) == 1;
    virtualKey = prefs_.GetInt("virtualKey", 0) == 1;

    MainUI::UIManager::SetVolume(soundVolume);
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
