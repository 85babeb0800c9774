// The tutorial overlay over the game screen, thirteen steps. Its flow comes with its issue.
#pragma once

#include <functional>
#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_GuideView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kf4qq5r";
    static std::shared_ptr<UI_GuideView> CreateInstance() {
        return UIBind::Create<UI_GuideView>("GuideView");
    }

    uikit::Controller* m_step = nullptr;
    uikit::Button* m_ButtonContinue = nullptr;
    uikit::TextField* m_title = nullptr;
    uikit::Component* m_Point = nullptr;

    int maxStep = 12;
    int curStep = -1;
    std::function<void()> callBack;

    void ConstructComponent() override;
    void OnInit(WindowNormal& hostWindow) override;
};

}  // namespace MainUI
