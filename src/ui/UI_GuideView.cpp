#include "ui/UI_GuideView.h"

#include "ui/WindowNormal.h"

namespace MainUI {

void UI_GuideView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_step = UIBind::Controller(*this, "step");
    m_ButtonContinue = UIBind::Button(*this, "ButtonContinue");
    m_title = UIBind::Text(*this, "title");
    m_Point = UIBind::Component(*this, "Point");
}

void UI_GuideView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    hostWindow.modal = false;
}

}  // namespace MainUI
