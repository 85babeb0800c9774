/*
 * Asks a question and runs one of two stored callbacks. SetInfo replaces the text and both
 * callbacks together, so nothing of an earlier question remains; a button whose callback is empty
 * just closes the dialog.
 */
#include "ui/UI_ConformCancelView.h"

namespace MainUI {

void UI_ConformCancelView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_LabelText = UIBind::Text(*this, "LabelText");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    SetButton();
}

void UI_ConformCancelView::SetButton() {
    using uikit::EventCallback;
    if (m_ButtonOk)
        m_ButtonOk->onClick.Add(EventCallback::Of<&UI_ConformCancelView::ButtonOk_CallBack>(this));
    if (m_ButtonCancel)
        m_ButtonCancel->onClick.Add(
            EventCallback::Of<&UI_ConformCancelView::ButtonCancel_CallBack>(this));
}

void UI_ConformCancelView::SetInfo(const std::string& str, ConformCallback okCallBack,
                                   ConformCallback cancelCB) {
    if (m_LabelText) m_LabelText->SetText(str);
    callback = std::move(okCallBack);
    cancelCallback = std::move(cancelCB);
}

void UI_ConformCancelView::ButtonOk_CallBack() {
    HideWindow();
    // Assigning to the member while its function runs would destroy that function's captures under
    // it; the copy keeps them alive until it returns.
    const ConformCallback run = callback;  // it may set new callbacks
    if (run) run();
}

void UI_ConformCancelView::ButtonCancel_CallBack() {
    HideWindow();
    const ConformCallback run = cancelCallback;
    if (run) run();
}

}  // namespace MainUI
