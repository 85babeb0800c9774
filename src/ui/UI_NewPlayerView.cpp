#include "ui/UI_NewPlayerView.h"

#include "ui/WindowNormal.h"

namespace MainUI {

void UI_NewPlayerView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonStart = UIBind::Button(*this, "ButtonStart");
    m_LabelName = UIBind::Input(*this, "LabelName");
    m_t2 = UIBind::Transition(*this, "t2");
}

void UI_NewPlayerView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

}  // namespace MainUI
