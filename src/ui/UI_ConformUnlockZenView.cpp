/*
 * Shows how many of the three videos were watched and starts the next one. SetInfo takes the count
 * from the account facade each time, so it has to be called again to show a new count. The dialog
 * itself neither counts videos nor unlocks anything: a successful one is passed on to the menu
 * given to SetInfo.
 */
#include "ui/UI_ConformUnlockZenView.h"

#include <string>

#include "online/AccountSDK.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_MainMenuView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

void UI_ConformUnlockZenView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_colseAd = UIBind::Controller(*this, "colseAd");
    m_LabelUnlockAd = UIBind::Text(*this, "LabelUnlockAd");
    m_LabelUnlock = UIBind::Text(*this, "LabelUnlock");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    m_ProgressBar = UIBind::ProgressBar(*this, "ProgressBar");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_ConformUnlockZenView::SetButton() {
    m_ButtonOk->onClick.Add(EventCallback::Of<&UI_ConformUnlockZenView::ButtonOk_CallBack>(this));
    m_ButtonCancel->onClick.Add(
        EventCallback::Of<&UI_ConformUnlockZenView::ButtonCancel_CallBack>(this));
}

void UI_ConformUnlockZenView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    batching = false;
}

void UI_ConformUnlockZenView::SetInfo(UI_MainMenuView* father) {
    // Not owned; the menu has to live until the answer to a video started from here has arrived.
    menuView = father;
    const AccountSDK* account = UIHelper::Account();
    // Without an account the dialog shows no progress, with three videos left.
    const int watched = account ? account->unlockZenCount : 0;
    const std::string left = std::to_string(3 - watched);  // videos still needed
    for (uikit::TextField* label : {m_LabelUnlock, m_LabelUnlockAd}) {
        label->SetVar("num", left);
        label->FlushVars();
    }
    // Divided as float, since 1 / 3 in integers would be 0. One video watched gives about 33.3 and
    // the label says 2.
    m_ProgressBar->SetValue(static_cast<float>(watched) / 3 * 100);
    // A missing account counts as a banner switched off.
    m_colseAd->SetSelectedIndex(account && account->openBanner ? 0 : 1);
}

void UI_ConformUnlockZenView::ButtonOk_CallBack() {
    // Hidden before the video is requested, unlike the rebirth offer, so after a failed one the
    // dialog has to be opened again.
    HideWindow();
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIManager::SetLoading(true);
    account->GetAdPlacements(Config::ZenUnlockReward, [this](Config::ErrorCode code) {
        // On any other result the menu is not told.
        if (code == Config::ErrorCode::Success && menuView) menuView->ZenUnlockRewarded();
    });
}

void UI_ConformUnlockZenView::ButtonCancel_CallBack() {
    HideWindow();
}

}  // namespace MainUI
