// The pause menu of a running game: continue, settings, save and quit, abandon.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

// Declaring the type is enough here, because this header only keeps a pointer to it.
class UI_GameView;

class UI_PauseView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9khccg29";
    static std::shared_ptr<UI_PauseView> CreateInstance() {
        return UIBind::Create<UI_PauseView>("PauseView");
    }

    uikit::Button* m_ButtonBack = nullptr;
    uikit::Button* m_ButtonContinue = nullptr;
    uikit::Button* m_ButtonSetting = nullptr;
    uikit::Button* m_ButtonSave = nullptr;

    // Not owned, and null until SetInfo supplies it; code that reads it must allow for a view that
    // was created but not yet told its game screen.
    UI_GameView* father = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnHide() override;
    // Only stores the pointer: nothing is redrawn.
    void SetInfo(UI_GameView* gameView) { father = gameView; }

    void ButtonBack_CallBack();
    void ButtonContinue_CallBack();
    void ButtonSetting_CallBack();
    void ButtonSave_CallBack();
};

}  // namespace MainUI
