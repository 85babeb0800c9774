#include "ui/UI_PickSkillView.h"

#include "ui/UI_PropPickItem.h"
#include "ui/UI_PropPickSelItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

void UI_PickSkillView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_LabelText = UIBind::Text(*this, "LabelText");
    m_ListPick = UIBind::List(*this, "ListPick", UI_PropPickSelItem::URL, "PropPickSelItem");
    m_ListPack = UIBind::List(*this, "ListPack", UI_PropPickItem::URL, "PropPickItem");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    m_ButtonPlayAD = UIBind::Button(*this, "ButtonPlayAD");
    SetButton();
}

void UI_PickSkillView::SetButton() {
    if (m_ButtonCancel)
        m_ButtonCancel->onClick.Add(
            uikit::EventCallback::Of<&UI_PickSkillView::ButtonCancel_CallBack>(this));
}

void UI_PickSkillView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_PickSkillView::ButtonCancel_CallBack() {
    HideWindow();
}

}  // namespace MainUI
