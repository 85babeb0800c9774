/*
 * Shows one item as an icon and a count, and keeps a copy of it so that a later tap can look up
 * the description by its id.
 */
#include "ui/UI_RewardItem.h"

#include <string>

#include "config/Item.h"
#include "ui/UIHelper.h"

namespace MainUI {

using uikit::EventCallback;

void UI_RewardItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    m_LabelCount = UIBind::Text(*this, "LabelCount");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_RewardItem::SetButton() {
    onClick.Add(EventCallback::Of<&UI_RewardItem::ButtonRoot_CallBack>(this));
}

void UI_RewardItem::SetInfo(const GoodsInfo& item) {
    m_itemInfo = item;
    m_LabelCount->SetText(std::to_string(item.count));
    // An id without a row in the item table clears the icon, so a reused element does not keep the
    // previous item's picture.
    const Item* row = UIHelper::FindItem(item.goodsId);
    m_LoaderItem->SetUrl(row ? row->Url : std::string());
}

void UI_RewardItem::ButtonRoot_CallBack() {
    UIHelper::ShowGoodsTips(m_itemInfo.goodsId, this);
}

}  // namespace MainUI
