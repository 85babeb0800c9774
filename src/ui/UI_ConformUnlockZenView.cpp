#include "ui/UI_ConformUnlockZenView.h"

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
    SetButton();
}

void UI_ConformUnlockZenView::SetButton() {
    if (m_ButtonCancel)
        m_ButtonCancel->onClick.Add(
            EventCallback::Of<&UI_ConformUnlockZenView::ButtonCancel_CallBack>(this));
}

void UI_ConformUnlockZenView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    batching = false;
}

void UI_ConformUnlockZenView::ButtonCancel_CallBack() {
    HideWindow();
}

}  // namespace MainUI
