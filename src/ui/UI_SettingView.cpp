#include "ui/UI_SettingView.h"

#include "ui/WindowNormal.h"

namespace MainUI {

void UI_SettingView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonBack = UIBind::Button(*this, "ButtonBack");
    m_ButtonHomePage = UIBind::Button(*this, "ButtonHomePage");
    m_ButtonVision = UIBind::Button(*this, "ButtonVision");
    m_ButtonUpdate = UIBind::Button(*this, "ButtonUpdate");
    m_ButtonVistual = UIBind::Button(*this, "ButtonVistual");
    m_SliderMusic = UIBind::Slider(*this, "SliderMusic");
    m_SliderSound = UIBind::Slider(*this, "SliderSound");
    m_LabelVersion = UIBind::Text(*this, "LabelVersion");
    m_LabelNewVersion = UIBind::Text(*this, "LabelNewVersion");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_ButtonVision_title = UIBind::Text(*this, "ButtonVision/title");
    m_ButtonVistual_title = UIBind::Text(*this, "ButtonVistual/title");
    SetButton();
}

void UI_SettingView::SetButton() {
    if (m_ButtonBack)
        m_ButtonBack->onClick.Add(
            uikit::EventCallback::Of<&UI_SettingView::ButtonBack_CallBack>(this));
}

void UI_SettingView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    if (m_ButtonUpdate) m_ButtonUpdate->SetVisible(false);
}

void UI_SettingView::ButtonBack_CallBack() {
    HideWindow();
}

}  // namespace MainUI
