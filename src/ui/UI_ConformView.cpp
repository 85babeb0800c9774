#include "ui/UI_ConformView.h"

namespace MainUI {

using uikit::EventCallback;

void UI_ConformView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_LabelText = UIBind::Text(*this, "LabelText");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_ConformView::SetButton() {
    m_ButtonOk->onClick.Add(EventCallback::Of<&UI_ConformView::ButtonOk_CallBack>(this));
}

void UI_ConformView::SetInfo(const std::string& msg, ConformOkCallback callback, bool stayOpen) {
    m_LabelText->SetText(msg);
    cb = std::move(callback);
    notClose = stayOpen;
    ++infoCount_;
}

void UI_ConformView::ButtonOk_CallBack() {
    // The callback may give this dialog a new message: it runs from a copy, and the dialog
    // then stays up for the new message.
    const ConformOkCallback run = cb;
    const bool stay = notClose;
    const uint64_t before = infoCount_;
    if (run) run();
    if (!stay && infoCount_ == before) HideWindow();
}

}  // namespace MainUI
