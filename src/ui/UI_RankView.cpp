#include "ui/UI_RankView.h"

#include "ui/UI_RankItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

void UI_RankView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_rankType = UIBind::Controller(*this, "rankType");
    m_empty = UIBind::Controller(*this, "empty");
    m_ListRank = UIBind::List(*this, "ListRank", UI_RankItem::URL, "RankItem");
    m_ListRankDaily = UIBind::List(*this, "ListRankDaily", UI_RankItem::URL, "RankItem");
    m_ListRankZen = UIBind::List(*this, "ListRankZen", UI_RankItem::URL, "RankItem");
    m_LabelDate = UIBind::Text(*this, "LabelDate");
    m_ButtonBack = UIBind::Button(*this, "ButtonBack");
    m_ButtonNormal = UIBind::Button(*this, "ButtonNormal");
    m_ButtonDaily = UIBind::Button(*this, "ButtonDaily");
    m_ButtonZen = UIBind::Button(*this, "ButtonZen");
    m_ComMineNormal = UIBind::Child<UI_RankItem>(*this, "ComMineNormal", "a RankItem");
    m_ComMineDaily = UIBind::Child<UI_RankItem>(*this, "ComMineDaily", "a RankItem");
    m_ComMineZen = UIBind::Child<UI_RankItem>(*this, "ComMineZen", "a RankItem");
    m_GroupMineNormal = UIBind::Group(*this, "GroupMineNormal");
    m_GroupMineDaily = UIBind::Group(*this, "GroupMineDaily");
    m_GroupMineZen = UIBind::Group(*this, "GroupMineZen");
    m_GroupNoraml = UIBind::Group(*this, "GroupNoraml");
    m_GroupDaily = UIBind::Group(*this, "GroupDaily");
    m_GroupZen = UIBind::Group(*this, "GroupZen");
    SetButton();
}

void UI_RankView::SetButton() {
    if (m_ButtonBack)
        m_ButtonBack->onClick.Add(
            uikit::EventCallback::Of<&UI_RankView::ButtonBack_CallBack>(this));
}

void UI_RankView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_RankView::ButtonBack_CallBack() {
    HideWindow();
}

}  // namespace MainUI
