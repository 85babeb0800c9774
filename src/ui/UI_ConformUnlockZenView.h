// The progress towards unlocking Zen mode (three videos) and the offer of the next video.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_MainMenuView;

class UI_ConformUnlockZenView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9ku7ch7c";
    static std::shared_ptr<UI_ConformUnlockZenView> CreateInstance() {
        return UIBind::Create<UI_ConformUnlockZenView>("ConformUnlockZenView");
    }

    uikit::Controller* m_colseAd = nullptr;  // page 1 while the banner is switched off
    uikit::TextField* m_LabelUnlockAd = nullptr;
    uikit::TextField* m_LabelUnlock = nullptr;
    uikit::Button* m_ButtonOk = nullptr;
    uikit::Button* m_ButtonCancel = nullptr;
    uikit::ProgressBar* m_ProgressBar = nullptr;

    UI_MainMenuView* menuView = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void SetInfo(UI_MainMenuView* father);
    void ButtonOk_CallBack();
    void ButtonCancel_CallBack();
};

}  // namespace MainUI
