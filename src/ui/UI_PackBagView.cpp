/*
 * Shows the player's inventory as a virtual list whose rows are filled on demand from the
 * account's own data, with no copy kept in the view. Opening the bag or finishing a rewarded video
 * runs SetPackList, which installs the row renderer and picks the empty page. ResetList only
 * redraws, so it relies on a renderer that SetPackList has already installed.
 */
#include "ui/UI_PackBagView.h"

#include "online/AccountSDK.h"
#include "ui/UIHelper.h"
#include "ui/UI_PropItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

namespace {

// The player's items; none before the first load of the inventory.
const std::vector<PlayerData::Goods>* Package() {
    const AccountSDK* account = UIHelper::Account();
    return account && account->player.package ? &*account->player.package : nullptr;
}

}  // namespace

void UI_PackBagView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_ListPack = UIBind::List(*this, "ListPack", UI_PropItem::URL, "PropItem");
    m_ButtonPlayAD = UIBind::Button(*this, "ButtonPlayAD");
    m_ButtonClose = UIBind::Button(*this, "ButtonClose");
    m_t2 = UIBind::Transition(*this, "t2");
    // SetButton dereferences the bound buttons, so it runs only when every lookup succeeded.
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_PackBagView::SetButton() {
    m_ButtonPlayAD->onClick.Add(EventCallback::Of<&UI_PackBagView::ButtonPlayAD_CallBack>(this));
    m_ButtonClose->onClick.Add(EventCallback::Of<&UI_PackBagView::ButtonClose_CallBack>(this));
}

void UI_PackBagView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_PackBagView::OnOpen() {
    SetPackList();
}

int UI_PackBagView::ItemCount() const {
    const auto* package = Package();
    return package ? static_cast<int>(package->size()) : 0;
}

void UI_PackBagView::SetPackList() {
    m_ListPack->SetVirtual();
    // The inventory is looked up again for each row drawn, so a reload between two draws leaves no
    // old pointer in use. An index past the end passes null, and the row then keeps what it
    // showed.
    m_ListPack->itemRenderer = [this](int index, uikit::Object* item) {
        auto* row = dynamic_cast<UI_PropItem*>(item);
        const auto* package = Package();
        if (!row) return;
        const bool held = package && index >= 0 && static_cast<size_t>(index) < package->size();
        row->SetInfo(held ? (*package)[static_cast<size_t>(index)].get() : nullptr, this);
    };
    m_ListPack->SetNumItems(ItemCount());
    // With three items the list gets three rows and page 0; an empty or not yet loaded inventory
    // gives no rows and page 1.
    m_empty->SetSelectedIndex(ItemCount() == 0 ? 1 : 0);
}

void UI_PackBagView::ResetList() {
    m_ListPack->SetNumItems(ItemCount());
    m_ListPack->RefreshVirtualList();
}

void UI_PackBagView::ButtonPlayAD_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    // The answer can arrive after the view is gone, so the callback tests this weak pointer before
    // it touches any member.
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    account->GetAdPlacements(Config::rewardAdId, [this, life](Config::ErrorCode code) {
        if (!life.expired() && code == Config::ErrorCode::Success) SetPackList();
    });
}

void UI_PackBagView::ButtonClose_CallBack() {
    HideWindow();
}

}  // namespace MainUI
