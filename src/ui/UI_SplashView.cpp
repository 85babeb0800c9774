/*
 * Runs the intro and the login side by side, each setting its own flag and then calling goNext,
 * which moves on only at the second call.
 */
#include "ui/UI_SplashView.h"

#include "online/AccountSDK.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_NewPlayerView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

void UI_SplashView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_t0 = UIBind::Transition(*this, "t0");
}

void UI_SplashView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    hostWindow.modal = false;
}

void UI_SplashView::OnOpen() {
    // Cleared before either task starts, because LoginDone can run within this very call and its
    // flag must not be wiped afterwards.
    sdkComplete = splashComplete = isNew = false;
    const auto introDone = [this] {
        splashComplete = true;
        goNext();
    };
    m_t0->Play(introDone);
    AccountSDK* account = UIHelper::Account();
    // A scene without online services (a test, a tool) has nothing to log into: it goes on
    // as a returning player would.
    if (!account || !account->client) return LoginDone(0);
    account->initSDK([this](int isNewPlayer) { LoginDone(isNewPlayer); });
}

void UI_SplashView::OnHide() {
    m_t0->Stop(true, false);
}

void UI_SplashView::LoginDone(int isNewPlayer) {
    sdkComplete = true;
    // Only the value 1 marks a new player; any other answer leads to the main menu.
    isNew = isNewPlayer == 1;
    goNext();
}

void UI_SplashView::goNext() {
    if (!splashComplete || !sdkComplete) return;
    if (isNew)
        UIManager::PushUI<UI_NewPlayerView>(false);
    else
        UIManager::PushUI<UI_MainMenuView>(false);
    HideWindow();
}

}  // namespace MainUI
