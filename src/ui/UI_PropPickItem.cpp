#include "ui/UI_PropPickItem.h"

#include <string>

#include "config/Item.h"
#include "platform/uikit/LongPressGesture.h"
#include "ui/UIHelper.h"
#include "ui/UI_PickSkillView.h"

namespace MainUI {

using uikit::EventCallback;

void UI_PropPickItem::ConstructComponent() {
    uikit::Button::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    m_LabelCount = UIBind::Text(*this, "LabelCount");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_PropPickItem::SetButton() {
    onClick.Add(EventCallback::Of<&UI_PropPickItem::ButtonRoot_CallBack>(this));
    // Every press starts without the mark of the last one, whose release may not have
    // reached the item as a click (the finger slid off it).
    longPress().onBegin.Add(EventCallback::Of<&UI_PropPickItem::PressBegan>(this));
    longPress().onAction.Add(EventCallback::Of<&UI_PropPickItem::LongPressed>(this));
}

void UI_PropPickItem::SetInfo(const GoodsInfo& item, UI_PickSkillView* father) {
    m_itemInfo = item;
    m_father = father;
    m_LabelCount->SetText(std::to_string(item.count));
    const Item* row = UIHelper::FindItem(item.goodsId);
    m_LoaderItem->SetUrl(row ? row->Url : std::string());
    m_empty->SetSelectedIndex(0);
    longPress().trigger = kLongPressSeconds;
}

void UI_PropPickItem::LongPressed() {
    beLongPerss = true;
    UIHelper::ShowGoodsTips(m_itemInfo.goodsId, this);
}

void UI_PropPickItem::ButtonRoot_CallBack() {
    if (beLongPerss) {
        beLongPerss = false;  // the release of a long press chooses nothing
        return;
    }
    if (m_father) m_father->SelProp(m_itemInfo.goodsId);
}

}  // namespace MainUI
