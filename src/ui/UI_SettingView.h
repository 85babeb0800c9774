// The settings: music and sound volume, vibration, on-screen keys, the player's name and
// version, links. For now only its back button works; the settings come with their issue.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_SettingView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kusdv3o";
    static std::shared_ptr<UI_SettingView> CreateInstance() {
        return UIBind::Create<UI_SettingView>("SettingView");
    }

    uikit::Button* m_ButtonBack = nullptr;
    uikit::Button* m_ButtonHomePage = nullptr;
    uikit::Button* m_ButtonVision = nullptr;
    uikit::Button* m_ButtonUpdate = nullptr;
    uikit::Button* m_ButtonVistual = nullptr;
    uikit::Slider* m_SliderMusic = nullptr;
    uikit::Slider* m_SliderSound = nullptr;
    uikit::TextField* m_LabelVersion = nullptr;
    uikit::TextField* m_LabelNewVersion = nullptr;
    uikit::TextField* m_LabelName = nullptr;
    uikit::TextField* m_ButtonVision_title = nullptr;
    uikit::TextField* m_ButtonVistual_title = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void ButtonBack_CallBack();
};

}  // namespace MainUI
