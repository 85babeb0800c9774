/*
 * Lets the player move single units between a working copy of the owned items and a list of chosen
 * ones, then pays for the choice. Opening the screen reloads the copy and empties the choice.
 * SelProp and ReturnProp then keep the map, its key list and the choice in step and redraw both
 * lists. The slots hold pointers into the choice, so each change to it must be followed by a
 * redraw. Confirming leads through the payment callback to Started, which hands the items to the
 * game and calls the opener back.
 */
#include "ui/UI_PickSkillView.h"

#include <algorithm>

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_PropPickItem.h"
#include "ui/UI_PropPickSelItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using Code = Config::ErrorCode;
using uikit::EventCallback;

UI_PickSkillView::UI_PickSkillView() {
    // The slots point into `pick`: it never moves.
    pick.reserve(kMaxPick);
}

void UI_PickSkillView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_empty = UIBind::Controller(*this, "empty");
    m_ButtonOk = UIBind::Button(*this, "ButtonOk");
    m_LabelText = UIBind::Text(*this, "LabelText");
    m_ListPick = UIBind::List(*this, "ListPick", UI_PropPickSelItem::URL, "PropPickSelItem");
    m_ListPack = UIBind::List(*this, "ListPack", UI_PropPickItem::URL, "PropPickItem");
    m_ButtonCancel = UIBind::Button(*this, "ButtonCancel");
    m_ButtonPlayAD = UIBind::Button(*this, "ButtonPlayAD");
    // SetButton uses the bound buttons without testing them, so a failed lookup must keep it from
    // running.
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_PickSkillView::SetButton() {
    m_ButtonOk->onClick.Add(EventCallback::Of<&UI_PickSkillView::ButtonOk_CallBack>(this));
    m_ButtonCancel->onClick.Add(EventCallback::Of<&UI_PickSkillView::ButtonCancel_CallBack>(this));
    m_ButtonPlayAD->onClick.Add(EventCallback::Of<&UI_PickSkillView::ButtonPlayAD_CallBack>(this));
}

void UI_PickSkillView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

// Stores what the confirmation needs later: the opener's callback, and the two flags that go into
// the start event. The daily flag also selects the way of paying.
void UI_PickSkillView::SetInfo(PickSkillCallback callback, bool daily, bool zen) {
    callBack = std::move(callback);
    isDaily = daily;
    isZen = zen;
}

void UI_PickSkillView::OnOpen() {
    LoadPackage();
    SetPackList();
}

// Clearing the choice leaves the slots with pointers to removed entries, so both callers follow
// this with SetPackList. Without an account the copy is empty.
void UI_PickSkillView::LoadPackage() {
    const AccountSDK* account = UIHelper::Account();
    packageMap = account ? account->player.GetClonePackage() : std::map<int32_t, GoodsInfo>{};
    RebuildKeys();
    pick.clear();
}

// Must run after each insertion into or removal from packageMap, since the list renderer looks up
// these ids with at(), which throws for a missing one. A changed count needs no rebuild.
void UI_PickSkillView::RebuildKeys() {
    keysList.clear();
    for (const auto& [id, goods] : packageMap) keysList.push_back(id);
}

void UI_PickSkillView::SetPackList() {
    m_ListPack->SetVirtual();
    // The renderer reads the key list and the map when a row is drawn, so later changes need a
    // refresh but no new renderer.
    m_ListPack->itemRenderer = [this](int index, uikit::Object* item) {
        auto* owned = dynamic_cast<UI_PropPickItem*>(item);
        if (!owned || index < 0 || static_cast<size_t>(index) >= keysList.size()) return;
        owned->SetInfo(packageMap.at(keysList[static_cast<size_t>(index)]), this);
    };
    m_ListPack->SetNumItems(static_cast<int>(keysList.size()));
    m_ListPick->SetVirtual();
    m_ListPick->itemRenderer = [this](int index, uikit::Object* item) {
        auto* slot = dynamic_cast<UI_PropPickSelItem*>(item);
        if (!slot) return;
        const bool holds = index >= 0 && static_cast<size_t>(index) < pick.size();
        slot->SetInfo(holds ? &pick[static_cast<size_t>(index)] : nullptr, this);
    };
    // The slot count is fixed: with two items chosen, slots 0 and 1 receive entries and slots 2
    // and 3 receive null.
    m_ListPick->SetNumItems(static_cast<int>(kMaxPick));
    m_empty->SetSelectedIndex(packageMap.empty() ? 0 : 1);
}

void UI_PickSkillView::RefreshPack() {
    // A changed count leaves the number of rows alone and needs only a redraw; an item that
    // vanished or came back changes the number itself.
    if (m_ListPack->numItems() == static_cast<int>(keysList.size()))
        m_ListPack->RefreshVirtualList();
    else
        m_ListPack->SetNumItems(static_cast<int>(keysList.size()));
}

void UI_PickSkillView::RefreshPick() {
    m_ListPick->RefreshVirtualList();
}

// An item with count 2 drops to 1 and keeps its row. Choosing it again brings the count to 0, so
// it leaves the map and the list loses a row. Each choice adds a separate entry of one unit, so
// the same id can fill several slots.
void UI_PickSkillView::SelProp(int32_t goodsId) {
    if (pick.size() >= kMaxPick) return;
    const auto owned = packageMap.find(goodsId);
    if (owned == packageMap.end()) return;  // only what the list offers can be chosen
    if (--owned->second.count <= 0) {
        packageMap.erase(owned);
        RebuildKeys();
    }
    RefreshPack();
    pick.push_back(GoodsInfo{goodsId, 1, std::nullopt});
    RefreshPick();
}

// Comparing addresses first matters for duplicates: with 10000, 10001, 10000 chosen, tapping the
// third slot removes the third entry and not the first. An entry that matches neither by address
// nor by id changes nothing.
void UI_PickSkillView::ReturnProp(const GoodsInfo& goodsInfo) {
    // That very entry; one equal to it when given a copy.
    auto entry = std::find_if(pick.begin(), pick.end(), [&](const GoodsInfo& g) { return &g == &goodsInfo; });
    if (entry == pick.end())
        entry = std::find_if(pick.begin(), pick.end(), [&](const GoodsInfo& g) { return g.goodsId == goodsInfo.goodsId; });
    if (entry == pick.end()) return;
    // The id is copied because the argument may refer to the entry erased below.
    const int32_t id = entry->goodsId;
    if (const auto owned = packageMap.find(id); owned != packageMap.end()) {
        ++owned->second.count;
    } else {
        packageMap.emplace(id, GoodsInfo{id, 1, std::nullopt});
        RebuildKeys();
    }
    RefreshPack();
    pick.erase(entry);
    // The later entries have moved down by one, so the slots must be given their new pointers.
    RefreshPick();
}

void UI_PickSkillView::ButtonCancel_CallBack() {
    HideWindow();
}

void UI_PickSkillView::ButtonPlayAD_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    account->GetAdPlacements(Config::rewardAdId, [this, life](Code code) {
        // A failed video keeps the current choice; a successful one starts it over from the
        // reloaded inventory.
        if (life.expired() || code != Code::Success) return;
        LoadPackage();  // the video's items are in the player's reloaded inventory
        SetPackList();
    });
}

void UI_PickSkillView::ButtonOk_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIHelper::PlayAudio("event:/gameStart");
    // For a view that is still alive, the loading state ends in the failure branch below or in
    // Started.
    UIManager::SetLoading(true);
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    // The day's try and the items are paid in one backend write: a failure pays neither, and
    // the error dialog leaves the choice here for another confirmation.
    auto paid = [this, life](Code code) {
        if (life.expired()) return;
        if (code == Code::Success) {
            Started();
            return;
        }
        UIManager::SetLoading(false);
        if (auto* message = UIManager::PushUI<UI_ConformView>(true)) message->SetInfo("Are you cheat?", {}, false);
    };
    // A daily game goes through its own call even with nothing chosen, because the try has to be
    // counted as well.
    if (isDaily)
        account->StartDailyCountWithItems(pick, paid);
    else
        account->ConsumeItemList(pick, paid);
}

void UI_PickSkillView::Started() {
    AccountSDK* account = UIHelper::Account();
    // The bag and the start event both read the choice, so they come before it is cleared.
    if (GameLogicMain* logic = UIHelper::Logic()) logic->SetSkillBag(pick);
    account->GameStartEvent(pick, isDaily, isZen);
    account->CountPlayTimesStart();
    pick.clear();
    // Redraws the slots as empty, so none keeps a pointer into the cleared choice.
    SetPackList();
    UIManager::SetLoading(false);
    // The callback is copied and called last, so it may replace the stored one or close this view
    // while it runs.
    const PickSkillCallback start = callBack;
    if (start) start();
}

}  // namespace MainUI
