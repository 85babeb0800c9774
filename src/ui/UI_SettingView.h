// The settings: music and sound volume (applied while the slider moves and stored), vibration,
// the on-screen keys and the battery saver (each button's title says what a press does), the
// player's name,
// the installed and the newest build, the maker's home page and, when a newer build exists,
// its download page.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

class ConfigCtrl;

namespace MainUI {

class UI_SettingView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kusdv3o";
    // Shown, followed by the address, when no browser could open a link.
    static constexpr const char* kNoBrowser = "没有可以打开网页的浏览器，请在浏览器中打开：\n";
    static std::shared_ptr<UI_SettingView> CreateInstance() {
        return UIBind::Create<UI_SettingView>("SettingView");
    }

    uikit::Button* m_ButtonBack = nullptr;
    uikit::Button* m_ButtonHomePage = nullptr;
    uikit::Button* m_ButtonVision = nullptr;
    uikit::Button* m_ButtonUpdate = nullptr;
    uikit::Button* m_ButtonVistual = nullptr;
    uikit::Button* m_ButtonPowerSave = nullptr;
    uikit::Slider* m_SliderMusic = nullptr;
    uikit::Slider* m_SliderSound = nullptr;
    uikit::TextField* m_LabelVersion = nullptr;
    uikit::TextField* m_LabelNewVersion = nullptr;
    uikit::TextField* m_LabelName = nullptr;
    uikit::TextField* m_ButtonVision_title = nullptr;
    uikit::TextField* m_ButtonVistual_title = nullptr;
    uikit::TextField* m_ButtonPowerSave_title = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    // The sliders and the switches' titles as the settings stand.
    void SetState();

    void OnChanged();       // the music slider
    void OnChangedSound();  // the sound slider
    void ButtonBack_CallBack();
    void ButtonHomePage_CallBack();
    void ButtonVision_CallBack();
    void ButtonUpdate_CallBack();
    void ButtonVistual_CallBack();
    // The battery saver: every screen drawn at 30 frames a second at most.
    void ButtonPowerSave_CallBack();

private:
    static ConfigCtrl* Settings();
    // Turns the switch `setting` over, stores it as the pref `pref` and shows it; null when
    // there are no settings.
    const ConfigCtrl* Flip(bool ConfigCtrl::*setting, const char* pref);
};

}  // namespace MainUI
