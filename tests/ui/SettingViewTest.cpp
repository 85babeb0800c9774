// The settings screen, used as a player would: volumes applied while the slider moves and
// stored, the two switches with their titles, the name and the two builds, the update button
// by version, and the two links through the URL opener.
#include "build_settings.h"
#include "online/AccountSDK.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/GameRoot.h"
#include "services/HapitcManager.h"
#include "ui/GameUi.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_SettingView.h"

namespace {

using namespace MainUI;

class SettingViewTest : public uitest::GameUi {
protected:
    void SetUp() override {
        GameUi::SetUp();
        engine::Application::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        logic.gameUIPause = true;  // no game runs behind the menu's settings
        HapitcManager::ClearRecord();
        UIManager::CloseAllWindows();
        UIManager::PushUI<UI_SettingView>(true);
        Frames(20);  // opened with its animation
    }
    void TearDown() override { engine::Application::SetUrlLauncher({}); }
    UI_SettingView& view() { return *UIManager::Get<UI_SettingView>(); }
    // A finger down and up at `t` (0 to 1) along a slider's bar.
    void SlideTo(const std::string& path, float t) {
        uikit::Object& slider = At(path);
        const uikit::Vec2 at = slider.LocalToRoot({560 * t, slider.height() / 2});
        Touch(engine::TouchPhase::Began, at);
        Touch(engine::TouchPhase::Ended, at);
    }
    void Reopen() {
        UIManager::CloseAllWindows();
        UIManager::PushUI<UI_SettingView>(true);
        Frames(20);
    }

    std::vector<std::vector<std::string>> launched;
};

TEST_F(SettingViewTest, VolumesApplyAtOnceAndAreStored) {
    SlideTo("SettingView/SliderMusic", 0.25f);
    EXPECT_NEAR(world.config->bgmVolume, 0.25f, 0.01f);
    EXPECT_NEAR(world.prefs.GetFloat("bgmVolume", -1), 0.25f, 0.01f);
    EXPECT_NEAR(world.audio->m_AudioManager.BGMEvent.volume, 0.25f, 0.01f);
    SlideTo("SettingView/SliderSound", 0.5f);
    EXPECT_NEAR(world.config->soundVolume, 0.5f, 0.01f);
    EXPECT_NEAR(world.prefs.GetFloat("soundVolume", -1), 0.5f, 0.01f);
    EXPECT_NEAR(UIManager::ClickVolume(), 0.4f, 0.01f);
    // The next opening shows what was set.
    Reopen();
    EXPECT_NEAR(view().m_SliderMusic->value(), 25, 1);
    EXPECT_NEAR(view().m_SliderSound->value(), 50, 1);
}

TEST_F(SettingViewTest, TheSwitchesSayWhatAPressDoesAndAreStored) {
    EXPECT_EQ(view().m_ButtonVision_title->text(), Config::textClose);  // vibration is on
    EXPECT_EQ(view().m_ButtonVistual_title->text(), Config::textOpen);  // the keys are off
    Click("SettingView/ButtonVision");
    EXPECT_FALSE(world.config->hapticsOpen);
    EXPECT_FALSE(HapitcManager::IsActive());
    EXPECT_EQ(world.prefs.GetInt("hapticsOpen", -1), 0);
    EXPECT_EQ(view().m_ButtonVision_title->text(), Config::textOpen);
    EXPECT_TRUE(HapitcManager::Pulses().empty());  // turning it off plays nothing
    Click("SettingView/ButtonVision");
    EXPECT_TRUE(world.config->hapticsOpen);
    EXPECT_EQ(world.prefs.GetInt("hapticsOpen", -1), 1);
    ASSERT_EQ(HapitcManager::Pulses().size(), 1u);  // one test pulse
    EXPECT_FLOAT_EQ(HapitcManager::Pulses()[0].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(HapitcManager::Pulses()[0].frequency, 0.5f);

    Click("SettingView/ButtonVistual");
    EXPECT_TRUE(world.config->virtualKey);
    EXPECT_EQ(world.prefs.GetInt("virtualKey", -1), 1);
    EXPECT_EQ(view().m_ButtonVistual_title->text(), Config::textClose);

    EXPECT_EQ(view().m_ButtonPowerSave_title->text(), Config::textOpen);  // the battery saver is off
    Click("SettingView/ButtonPowerSave");
    EXPECT_TRUE(world.config->batterySaver);
    EXPECT_EQ(world.prefs.GetInt("batterySaver", -1), 1);
    EXPECT_EQ(view().m_ButtonPowerSave_title->text(), Config::textClose);
    Click("SettingView/ButtonPowerSave");
    EXPECT_FALSE(world.config->batterySaver);
    EXPECT_EQ(world.prefs.GetInt("batterySaver", -1), 0);
    EXPECT_EQ(view().m_ButtonPowerSave_title->text(), Config::textOpen);
}

TEST_F(SettingViewTest, TheNameTheBuildsAndTheUpdateButtonByVersion) {
    world.account.roleName = "沙粒玩家";
    const struct {
        int32_t remote;
        bool update;
    } cases[] = {{1000, false}, {1001, true}, {999, false}};
    for (const auto& c : cases) {
        world.config->versionCode = c.remote;
        Reopen();
        EXPECT_EQ(view().m_LabelName->text(), "沙粒玩家");
        EXPECT_EQ(view().m_LabelVersion->shownText(), "当前版本 1000 pc_debug");
        EXPECT_EQ(view().m_LabelNewVersion->shownText(), "最新版本 " + std::to_string(c.remote));
        EXPECT_EQ(view().m_ButtonUpdate->visible(), c.update) << c.remote;
    }
}

TEST_F(SettingViewTest, TheLinksOpenOnlyWebAddresses) {
    world.config->versionCode = 2000;
    world.config->DownLoadURL = "https://example.invalid/download";
    Reopen();
    Click("SettingView/ButtonHomePage");
    Click("SettingView/ButtonUpdate");
    // A download address from the backend that is no web address is refused.
    world.config->DownLoadURL = "file:///etc/passwd";
    Click("SettingView/ButtonUpdate");
    const std::vector<std::vector<std::string>> expected = {
        {"xdg-open", build_settings::kHomePage}, {"xdg-open", "https://example.invalid/download"}};
    EXPECT_EQ(launched, expected);
    EXPECT_FALSE(Shown("ConformView"));
    Click("SettingView/ButtonBack");
    EXPECT_FALSE(Shown("SettingView"));
}

// No browser can be started: the player is told so and given the address.
TEST_F(SettingViewTest, WithoutABrowserALinkShowsItsAddress) {
    engine::Application::SetUrlLauncher([](const std::vector<std::string>&) { return false; });
    Click("SettingView/ButtonHomePage");
    ASSERT_TRUE(Shown("ConformView"));
    EXPECT_EQ(UIManager::Get<UI_ConformView>()->m_LabelText->text(),
              std::string(UI_SettingView::kNoBrowser) + build_settings::kHomePage);
    Click("ConformView/ButtonOk");
    EXPECT_FALSE(Shown("ConformView"));
    EXPECT_TRUE(Shown("SettingView"));
}

}  // namespace
