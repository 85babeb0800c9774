/*
 * Asks one question at a time and runs the callback of the button pressed. SetInfo replaces the
 * text and both callbacks together, and they stay stored after a click until the next SetInfo.
 */
#include "ui/UI_ConformCancelView.h"

namespace MainUI {

using uikit::EventCallback;

void UI_ConformCancelView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_LabelText = UIBind::Text(*this, "LabelText");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    // The handlers go on only when every element was found, as SetButton uses the button pointers
    // without a test.
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_ConformCancelView::SetButton() {
    m_ButtonOk->onClick.Add(EventCallback::Of<&UI_ConformCancelView::ButtonOk_CallBack>(this));
    m_ButtonCancel->onClick.Add(
        EventCallback::Of<&UI_ConformCancelView::ButtonCancel_CallBack>(this));
}

void UI_ConformCancelView::SetInfo(const std::string& str, ConformCallback okCallBack,
                                   ConformCallback cancelCB) {
    m_LabelText->SetText(str);
    callback = std::move(okCallBack);
    cancelCallback = std::move(cancelCB);
}

void UI_ConformCancelView::ButtonOk_CallBack() {
    HideWindow();
    const ConformCallback run = callback;  // it may set new callbacks
    if (run) run();
}

void UI_ConformCancelView::ButtonCancel_CallBack() {
    HideWindow();
    // Run from a copy: the callback may call SetInfo, which would otherwise replace the function
    // while it is executing.
    const ConformCallback run = cancelCallback;
    if (run) run();
}

}  // namespace MainUI
