// The tuning screen reached from the game screen's test button: fall speeds, the haptic gap
// and the number of colours, changed live; the game waits while it is open.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_DebugItem;

class UI_DebugView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kkn8o2a";
    static std::shared_ptr<UI_DebugView> CreateInstance() {
        return UIBind::Create<UI_DebugView>("DebugView");
    }

    uikit::Button* m_ButtonContinue = nullptr;
    uikit::Button* m_ButtonTest = nullptr;
    uikit::List* m_ListMain = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    void ButtonContinue_CallBack();
    void ButtonTest_CallBack();

private:
    void FollowRow(const UI_DebugItem& changed);
};

}  // namespace MainUI
