/*
 * Shows one chosen entry through a pointer into the picking screen's list and turns a tap into
 * ReturnProp. A long press sets a flag that makes the click at its release do nothing, and the
 * start of the next press clears it.
 */
#include "ui/UI_PropPickSelItem.h"

#include <string>

#include "config/Item.h"
#include "platform/uikit/LongPressGesture.h"
#include "ui/UIHelper.h"
#include "ui/UI_PickSkillView.h"
#include "ui/UI_PropPickItem.h"

namespace MainUI {

using uikit::EventCallback;

void UI_PropPickSelItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_PropPickSelItem::SetButton() {
    onClick.Add(EventCallback::Of<&UI_PropPickSelItem::ButtonRoot_CallBack>(this));
    longPress().trigger = UI_PropPickItem::kLongPressSeconds;
    longPress().onBegin.Add(EventCallback::Of<&UI_PropPickSelItem::PressBegan>(this));
    longPress().onAction.Add(EventCallback::Of<&UI_PropPickSelItem::LongPressed>(this));
}

void UI_PropPickSelItem::SetInfo(const GoodsInfo* item, UI_PickSkillView* father) {
    // The pointer is kept rather than a copy, so ReturnProp can tell this entry from another with
    // the same id. It holds until the choice changes, after which the screen calls this again.
    m_itemInfo = item;
    m_father = father;
    m_empty->SetSelectedIndex(item ? 0 : 1);
    // An empty slot keeps its old icon address and relies on page 1.
    if (!item) return;
    const Item* row = UIHelper::FindItem(item->goodsId);
    m_LoaderItem->SetUrl(row ? row->Url : std::string());
}

void UI_PropPickSelItem::LongPressed() {
    beLongPerss = true;
    if (m_itemInfo) UIHelper::ShowGoodsTips(m_itemInfo->goodsId, this);
}

void UI_PropPickSelItem::ButtonRoot_CallBack() {
    // Leaving here may keep the long-press flag set, which is harmless since PressBegan resets it.
    if (!m_itemInfo) return;
    if (beLongPerss) {
        beLongPerss = false;
        return;
    }
    if (m_father) m_father->ReturnProp(*m_itemInfo);
}

}  // namespace MainUI
