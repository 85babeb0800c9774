/*
 * Draws one queue entry by picking a controller page from its position and leaving the group's
 * picture to UIHelper::ShowGroup.
 */
#include "ui/UI_NextBlockItem.h"

#include "ui/UIHelper.h"

namespace MainUI {

void UI_NextBlockItem::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_Next = UIBind::Controller(*this, "Next");
    m_LoaderBlock = UIBind::Loader(*this, "LoaderBlock");
}

void UI_NextBlockItem::SetInfo(const BockGroupType& type, int index) {
    // Position 0 selects page 1, while 1, 2 and later positions select page 0.
    m_Next->SetSelectedIndex(index == 0 ? 1 : 0);
    UIHelper::ShowGroup(*m_LoaderBlock, type);
}

}  // namespace MainUI
