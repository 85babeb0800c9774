/*
 * Offers a video and reports the choice through two callbacks set by SetInfo. OK asks the account
 * facade for the video and goes on in its answer, while Cancel hides the dialog and runs its
 * callback at once. Either callback may be empty.
 */
#include "ui/UI_ConformGetMoneyView.h"

#include "online/AccountSDK.h"
#include "ui/UIHelper.h"

namespace MainUI {

using uikit::EventCallback;

void UI_ConformGetMoneyView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_LabelText = UIBind::Text(*this, "LabelText");
    m_LabelText_2 = UIBind::Text(*this, "LabelText");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    m_t0 = UIBind::Transition(*this, "t0");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_ConformGetMoneyView::SetButton() {
    m_ButtonOk->onClick.Add(EventCallback::Of<&UI_ConformGetMoneyView::ButtonOk_CallBack>(this));
    m_ButtonCancel->onClick.Add(
        EventCallback::Of<&UI_ConformGetMoneyView::ButtonCancel_CallBack>(this));
}

void UI_ConformGetMoneyView::SetInfo(std::function<void()> ok, std::function<void()> no) {
    okCallBack = std::move(ok);
    noCallBack = std::move(no);
}

void UI_ConformGetMoneyView::ButtonOk_CallBack() {
    AccountSDK* account = UIHelper::Account();
    // Without the online facade the click does nothing and the dialog stays open.
    if (!account) return;
    account->GetAdPlacements(Config::DevReward, [this](Config::ErrorCode code) {
        if (code != Config::ErrorCode::Success) return;  // the offer stays
        // Hidden before the callback runs, so that a callback showing this dialog again does not
        // have it hidden right afterwards.
        HideWindow();
        // A local copy keeps the running function alive if it calls SetInfo on this dialog.
        const std::function<void()> run = okCallBack;
        if (run) run();
    });
}

void UI_ConformGetMoneyView::ButtonCancel_CallBack() {
    HideWindow();
    // Copied for the same reason as in the OK path.
    const std::function<void()> run = noCallBack;
    if (run) run();
}

}  // namespace MainUI
