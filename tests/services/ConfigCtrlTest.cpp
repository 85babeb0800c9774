/*
 * Checks how ConfigCtrl turns stored preferences into live settings, and when it marks
 * leaderboards for fetching again. Each test adds the component to a scene and steps it: the first
 * step reads the preferences and pushes volumes and haptics out to the audio component and to
 * static state in UIManager and HapitcManager. Later steps advance the leaderboard timers and
 * compare the account's day. Because the static state outlives a test, the fixture sets it before
 * and restores it after each one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "online/AccountSDK.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/HapitcManager.h"
#include "ui/UIManager.h"
#include "ui/UIScreenRequests.h"

using MainUI::UIManager;

namespace {

class ConfigCtrlTest : public ::testing::Test {
protected:
    // These values are the opposite of the defaults, so a later check for full volume or active
    // haptics can pass only if the component wrote them itself.
    void SetUp() override {
        // Settings that Start must overwrite.
        HapitcManager::SetHapticsActive(false);
        HapitcManager::ClearRecord();
        UIManager::SetVolume(0);
    }
    void TearDown() override {
        HapitcManager::SetHapticsActive(true);
        HapitcManager::ClearRecord();
        UIManager::SetVolume(1);
    }

    // Builds the component in a scene and runs its first frame.
    ConfigCtrl& StartConfig(AccountSDK* account = nullptr) {
        audio = &scene.Add<AudioComponent>();
        // Silenced for the same reason as the click volume: a BGM volume of 1 afterwards must come
        // from ConfigCtrl.
        audio->m_AudioManager.BGMEvent.SetVolume(0);
        ConfigCtrl& config = scene.Add<ConfigCtrl>(prefs, audio, account);
        config.screens = &screens;
        // A step of zero seconds runs the first frame without adding time to the reload timers.
        scene.Step(0);
        return config;
    }

    // The preferences and screens are declared before the scene, so they are destroyed after it
    // and outlive the components that were given them.
    engine::PlayerPrefs prefs{""};
    MainUI::UIScreenRequests screens;
    engine::Scene scene;
    AudioComponent* audio = nullptr;
};

TEST_F(ConfigCtrlTest, NothingStoredMeansFullVolumeHapticsOnArrowKeysOff) {
    const ConfigCtrl& config = StartConfig();
    EXPECT_EQ(config.bgmVolume, 1);
    EXPECT_EQ(config.soundVolume, 1);
    EXPECT_TRUE(config.hapticsOpen);
    EXPECT_FALSE(config.virtualKey);
    EXPECT_FALSE(config.batterySaver);
    // The click volume is the sound volume times 0.8, so full volume gives 0.8 and a stored 0.5
    // gives 0.4.
    EXPECT_FLOAT_EQ(UIManager::ClickVolume(), 0.8f);
    EXPECT_EQ(audio->m_AudioManager.BGMEvent.volume, 1);
    EXPECT_TRUE(HapitcManager::IsActive());
    // Every leaderboard is fetched on its first display.
    EXPECT_TRUE(config.reloadRankNormal && config.reloadRankZen && config.reloadRankDaily &&
                config.reloadRankDailyFive);
}

TEST_F(ConfigCtrlTest, StoredSettingsAreAppliedAtStart) {
    // Only a stored 1 means on: 0, 2 and -1 all read as off, and so does a missing arrow key
    // setting.
    const struct {
        std::optional<int> haptics, arrows;
        bool hapticsOn, arrowsOn;
    } cases[] = {
        {1, 1, true, true},
        {0, 0, false, false},
        {2, 2, false, false},
        {-1, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        // Called again for each case because the haptics state is static: without clearing the
        // record, the pulse from the first case would still be counted in the second, which
        // expects none.
        SetUp();
        engine::Scene localScene;
        engine::PlayerPrefs local{""};
        local.SetFloat("bgmVolume", 0.25f);
        local.SetFloat("soundVolume", 0.5f);
        if (c.haptics) local.SetInt("hapticsOpen", *c.haptics);
        if (c.arrows) local.SetInt("virtualKey", *c.arrows);
        if (c.arrows) local.SetInt("batterySaver", *c.arrows);  // read as the keys' switch is
        AudioComponent& sound = localScene.Add<AudioComponent>();
        ConfigCtrl& config = localScene.Add<ConfigCtrl>(local, &sound, nullptr);
        config.screens = &screens;
        localScene.Step(0);

        SCOPED_TRACE(testing::Message() << "hapticsOpen " << c.haptics.value_or(-99));
        EXPECT_EQ(config.bgmVolume, 0.25f);
        EXPECT_EQ(config.soundVolume, 0.5f);
        EXPECT_EQ(sound.m_AudioManager.BGMEvent.volume, 0.25f);
        EXPECT_FLOAT_EQ(UIManager::ClickVolume(), 0.4f);
        EXPECT_EQ(config.hapticsOpen, c.hapticsOn);
        EXPECT_EQ(HapitcManager::IsActive(), c.hapticsOn);
        EXPECT_EQ(config.virtualKey, c.arrowsOn);
        EXPECT_EQ(config.batterySaver, c.arrowsOn);
        HapitcManager::PlayEmphasis(1, 1);
        EXPECT_EQ(HapitcManager::Pulses().size(), c.hapticsOn ? 1u : 0u);
    }
}

TEST_F(ConfigCtrlTest, AStoredVolumeOutsideZeroToOneIsTakenToTheNearerEnd) {
    // One value below the range, one above it, and one inside it that must come through unchanged.
    const struct {
        float stored, read;
    } cases[] = {{-0.5f, 0}, {7, 1}, {0.3f, 0.3f}};
    for (const auto& c : cases) {
        engine::Scene localScene;
        engine::PlayerPrefs local{""};
        local.SetFloat("bgmVolume", c.stored);
        local.SetFloat("soundVolume", c.stored);
        const ConfigCtrl& config = localScene.Add<ConfigCtrl>(local, nullptr, nullptr);
        localScene.Step(0);
        EXPECT_EQ(config.bgmVolume, c.read) << c.stored;
        EXPECT_EQ(config.soundVolume, c.read) << c.stored;
    }
}

// SetUp left haptics off, so finding them active shows that the start ran through with a null
// audio pointer.
TEST_F(ConfigCtrlTest, WorksWithoutAudio) {
    engine::Scene localScene;
    const ConfigCtrl& config = localScene.Add<ConfigCtrl>(prefs, nullptr, nullptr);
    localScene.Step(0.5f);
    EXPECT_TRUE(config.hapticsOpen);
    EXPECT_TRUE(HapitcManager::IsActive());
}

// The limit is 600 seconds and must be exceeded: 300 + 300 steps of one second leave the flag
// down, and 0.1 more raises it. A partner fetched at 300 has aged only 300.1 by then, so its own
// timer cannot be the cause.
TEST_F(ConfigCtrlTest, FetchedLeaderboardGoesStaleAfterTheReloadTime) {
    struct Board {
        const char* name;
        void (ConfigCtrl::*finish)();
        bool ConfigCtrl::*flag;
        // The two daily lists go stale together: the partner is fetched halfway, so only
        // the board's own timer can have raised it.
        void (ConfigCtrl::*partnerFinish)();
        bool ConfigCtrl::*partnerFlag;
    };
    const Board boards[] = {
        {"normal", &ConfigCtrl::ReloadNormalFinsh, &ConfigCtrl::reloadRankNormal, nullptr, nullptr},
        {"zen", &ConfigCtrl::ReloadZenFinsh, &ConfigCtrl::reloadRankZen, nullptr, nullptr},
        {"daily", &ConfigCtrl::ReloadDailyFinsh, &ConfigCtrl::reloadRankDaily,
         &ConfigCtrl::ReloadDailyFinshFive, &ConfigCtrl::reloadRankDailyFive},
        {"daily five", &ConfigCtrl::ReloadDailyFinshFive, &ConfigCtrl::reloadRankDailyFive,
         &ConfigCtrl::ReloadDailyFinsh, &ConfigCtrl::reloadRankDaily},
    };
    ConfigCtrl& config = StartConfig();
    for (const Board& b : boards) {
        SCOPED_TRACE(b.name);
        (config.*b.finish)();
        for (int i = 0; i < 300; ++i) scene.Step(1);
        if (b.partnerFinish) (config.*b.partnerFinish)();
        for (int i = 0; i < 300; ++i) scene.Step(1);
        EXPECT_FALSE(config.*b.flag) << "exactly ten minutes is still fresh";
        scene.Step(0.1f);
        EXPECT_TRUE(config.*b.flag);
        if (b.partnerFlag) {
            EXPECT_TRUE(config.*b.partnerFlag);
        }
        // Fetched again: the timer starts over.
        (config.*b.finish)();
        // If finishing had not reset the timer, this step would take it to about 601 and raise the
        // flag at once.
        scene.Step(1);
        EXPECT_FALSE(config.*b.flag);
        (config.*b.flag) = true;
    }
}

TEST_F(ConfigCtrlTest, NewDayMakesBothDailyListsStale) {
    AccountSDK account;
    // Set before the component starts, since the first frame records the current day for later
    // comparison.
    account.curDataTime.day = 5;
    ConfigCtrl& config = StartConfig(&account);
    EXPECT_EQ(config.reloadRankDailyDay, 5);

    config.ReloadDailyFinsh();
    config.ReloadDailyFinshFive();
    config.ReloadNormalFinsh();
    scene.Step(1);
    EXPECT_FALSE(config.reloadRankDaily);
    EXPECT_FALSE(config.reloadRankDailyFive);

    account.curDataTime.day = 6;
    // Only two seconds have passed since the fetches, far short of the time limit, so the day
    // change alone raises the daily flags. The normal board, fetched at the same moment, stays
    // fresh.
    scene.Step(1);
    EXPECT_TRUE(config.reloadRankDaily);
    EXPECT_TRUE(config.reloadRankDailyFive);
    EXPECT_FALSE(config.reloadRankNormal);
    EXPECT_EQ(config.reloadRankDailyDay, 6);
}

}  // namespace
