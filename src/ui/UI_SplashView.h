// The first screen: the logo's intro while the login runs. Its flow comes with its issue.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_SplashView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9kspqb6x";
    static std::shared_ptr<UI_SplashView> CreateInstance() {
        return UIBind::Create<UI_SplashView>("SplashView");
    }

    uikit::Transition* m_t0 = nullptr;
    bool sdkComplete = false;
    bool splashComplete = false;
    bool isNew = false;

    void ConstructComponent() override;
    void OnInit(WindowNormal& hostWindow) override;
};

}  // namespace MainUI
