#include "ui/UI_PackBagView.h"

#include "ui/UI_PropItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

void UI_PackBagView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_ListPack = UIBind::List(*this, "ListPack", UI_PropItem::URL, "PropItem");
    m_ButtonPlayAD = UIBind::Button(*this, "ButtonPlayAD");
    m_ButtonClose = UIBind::Button(*this, "ButtonClose");
    m_t2 = UIBind::Transition(*this, "t2");
    SetButton();
}

void UI_PackBagView::SetButton() {
    if (m_ButtonClose)
        m_ButtonClose->onClick.Add(
            uikit::EventCallback::Of<&UI_PackBagView::ButtonClose_CallBack>(this));
}

void UI_PackBagView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_PackBagView::ButtonClose_CallBack() {
    HideWindow();
}

}  // namespace MainUI
