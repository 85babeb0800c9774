// First run: the player picks a display name, then the tutorial starts. Its flow comes with
// its issue.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_NewPlayerView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kwrna2f";
    static std::shared_ptr<UI_NewPlayerView> CreateInstance() {
        return UIBind::Create<UI_NewPlayerView>("NewPlayerView");
    }

    uikit::Button* m_ButtonStart = nullptr;
    uikit::TextInput* m_LabelName = nullptr;
    uikit::Transition* m_t2 = nullptr;

    void ConstructComponent() override;
    void OnInit(WindowNormal& hostWindow) override;
};

}  // namespace MainUI
