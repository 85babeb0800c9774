#include "ui/UI_PropItem.h"

#include <string>

#include "config/Item.h"
#include "online/AccountSDK.h"
#include "platform/uikit/LongPressGesture.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_PackBagView.h"

namespace MainUI {

using uikit::EventCallback;

void UI_PropItem::ConstructComponent() {
    uikit::Component::ConstructComponent();
    m_LabelCount = UIBind::Text(*this, "LabelCount");
    m_LabelName = UIBind::Text(*this, "LabelName");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    m_ButtonOpen = UIBind::Button(*this, "ButtonOpen");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_PropItem::SetButton() {
    m_ButtonOpen->onClick.Add(EventCallback::Of<&UI_PropItem::ButtonOpen_CallBack>(this));
    // The description shows as soon as a finger is on the row.
    longPress().trigger = 0;
    longPress().onAction.Add(EventCallback::Of<&UI_PropItem::ShowTips>(this));
}

void UI_PropItem::SetInfo(const GoodsInfo* item, UI_PackBagView* bag) {
    father = bag;
    if (!item) return;
    info = *item;
    const Item* row = UIHelper::FindItem(info.goodsId);
    // An item the table does not know shows its id and cannot be opened.
    m_LabelName->SetText(row ? row->Name : std::to_string(info.goodsId));
    m_LabelCount->SetText(std::to_string(info.count));
    m_LoaderItem->SetUrl(row ? row->Url : std::string());
    m_ButtonOpen->SetVisible(row && row->SkillType == item::SkillType::NOTSKILL);
}

void UI_PropItem::ShowTips(uikit::EventContext& context) {
    // A press on the open button opens the container; the row shows its description.
    if (m_ButtonOpen->IsAncestorOf(context.initiator)) return;
    UIHelper::ShowGoodsTips(info.goodsId, this);
}

void UI_PropItem::ButtonOpen_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIManager::SetLoading(true);
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    account->UnlockContainer(std::to_string(info.goodsId), [this, life](Config::ErrorCode) {
        if (!life.expired() && father) father->ResetList();
        UIManager::SetLoading(false);
    });
}

}  // namespace MainUI
