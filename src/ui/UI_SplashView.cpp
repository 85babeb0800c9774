#include "ui/UI_SplashView.h"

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

}  // namespace MainUI
