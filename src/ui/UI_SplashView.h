// The first screen: the logo's intro plays while the login runs. It leaves when both have
// finished, in either order: for the naming screen when the account has no name yet, else
// for the main menu.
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
    void OnOpen() override;
    // A splash closed before its intro ended (all windows closed) opens nothing later.
    void OnHide() override;
    // Goes on once the intro and the login have both finished.
    void goNext();

private:
    void LoginDone(int isNewPlayer);
};

}  // namespace MainUI
