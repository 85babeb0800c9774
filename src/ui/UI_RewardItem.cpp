/*
 * Fills a reward slot from a GoodsInfo and keeps a copy, so that a later click asks for the tips
 * of the same goods id.
 */
#include "ui/UI_RewardItem.h"

#include <string>

#include "config/Item.h"
#include "ui/UIHelper.h"

namespace MainUI {

void UI_RewardItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    m_LabelCount = UIBind::Text(*this, "LabelCount");
    SetButton();
}

void UI_RewardItem::SetButton() {
    onClick.Add(uikit::EventCallback::Of<&UI_RewardItem::ButtonRoot_CallBack>(this));
}

void UI_RewardItem::SetInfo(const GoodsInfo& item) {
    m_itemInfo = item;
    if (m_LabelCount) m_LabelCount->SetText(std::to_string(item.count));
    const Item* row = UIHelper::FindItem(item.goodsId);
    // The URL is set even when the id has no row, so the icon of an earlier item is replaced.
    if (m_LoaderItem) m_LoaderItem->SetUrl(row ? row->Url : std::string());
}

void UI_RewardItem::ButtonRoot_CallBack() {
    UIHelper::ShowGoodsTips(m_itemInfo.goodsId, this);
}

}  // namespace MainUI
