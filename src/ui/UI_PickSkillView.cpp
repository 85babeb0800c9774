/*
 * Runs the item choice on two lists fed from a working copy of the inventory: SelProp moves one
 * unit from the copy into `pick`, and ReturnProp moves it back. Confirming passes from
 * ButtonOk_CallBack through the daily try, when one is needed, to Consume and then Started. Each
 * answer from the backend first checks that the view still exists. What a confirmation has already
 * paid is remembered in heldBefore_ and dailyTryDay_, so that pressing OK again after a failure
 * continues from there.
 */
#include "ui/UI_PickSkillView.h"

#include <algorithm>

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "online/DailyRecord.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_PropPickItem.h"
#include "ui/UI_PropPickSelItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using Code = Config::ErrorCode;
using uikit::EventCallback;

namespace {

// Units of item `id` the player holds.
int32_t Held(const PlayerData& player, int32_t id) {
    if (!player.packageMap) return 0;
    const auto it = player.packageMap->find(id);
    return it == player.packageMap->end() ? 0 : it->second->count;
}

}  // namespace

// SelProp refuses an entry beyond kMaxPick, so its push_back stays within this reservation and
// does not reallocate. Clearing the vector keeps the capacity, so reserving once is enough.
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
    SetButton();
}

void UI_PickSkillView::SetButton() {
    if (m_ButtonOk) m_ButtonOk->onClick.Add(EventCallback::Of<&UI_PickSkillView::ButtonOk_CallBack>(this));
    if (m_ButtonCancel)
        m_ButtonCancel->onClick.Add(EventCallback::Of<&UI_PickSkillView::ButtonCancel_CallBack>(this));
    if (m_ButtonPlayAD)
        m_ButtonPlayAD->onClick.Add(EventCallback::Of<&UI_PickSkillView::ButtonPlayAD_CallBack>(this));
}

void UI_PickSkillView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_PickSkillView::SetInfo(PickSkillCallback callback, bool daily, bool zen) {
    callBack = std::move(callback);
    isDaily = daily;
    isZen = zen;
}

// Each opening starts from an empty choice, but dailyTryDay_ is left alone: a try already paid
// today still counts when the same view is opened again.
void UI_PickSkillView::OnOpen() {
    LoadPackage();
    SetPackList();
}

void UI_PickSkillView::LoadPackage() {
    const AccountSDK* account = UIHelper::Account();
    packageMap = account ? account->player.GetClonePackage() : std::map<int32_t, GoodsInfo>{};
    RebuildKeys();
    // The fresh copy counts the chosen units again, so keeping the choice would count them twice.
    // The slots still point at the destroyed entries after this, which is why both callers go on
    // to SetPackList.
    pick.clear();
    heldBefore_.clear();
}

// The virtual list asks for rows by index, which the map cannot answer. Run this after every
// insertion or removal in packageMap; a key left behind would make the at() in the row renderer
// throw.
void UI_PickSkillView::RebuildKeys() {
    keysList.clear();
    for (const auto& [id, goods] : packageMap) keysList.push_back(id);
}

void UI_PickSkillView::SetPackList() {
    if (m_ListPack) {
        m_ListPack->SetVirtual();
        m_ListPack->itemRenderer = [this](int index, uikit::Object* item) {
            auto* owned = dynamic_cast<UI_PropPickItem*>(item);
            if (!owned || index < 0 || static_cast<size_t>(index) >= keysList.size()) return;
            owned->SetInfo(packageMap.at(keysList[static_cast<size_t>(index)]), this);
        };
        m_ListPack->SetNumItems(static_cast<int>(keysList.size()));
    }
    if (m_ListPick) {
        m_ListPick->SetVirtual();
        m_ListPick->itemRenderer = [this](int index, uikit::Object* item) {
            auto* slot = dynamic_cast<UI_PropPickSelItem*>(item);
            if (!slot) return;
            // With two items chosen, slots 0 and 1 get their entries and slots 2 and 3 get null,
            // which they show as empty.
            const bool holds = index >= 0 && static_cast<size_t>(index) < pick.size();
            slot->SetInfo(holds ? &pick[static_cast<size_t>(index)] : nullptr, this);
        };
        m_ListPick->SetNumItems(static_cast<int>(kMaxPick));
    }
    // Decided only here, so the page does not change when a tap moves the last owned unit into a
    // slot.
    if (m_empty) m_empty->SetSelectedIndex(packageMap.empty() ? 0 : 1);
}

// A changed count alone only needs the rows redrawn; a changed number of ids needs a new row
// count. Choosing the last unit of one of two items takes the list from 2 rows to 1.
void UI_PickSkillView::RefreshPack() {
    if (!m_ListPack) return;
    if (m_ListPack->numItems() == static_cast<int>(keysList.size()))
        m_ListPack->RefreshVirtualList();
    else
        m_ListPack->SetNumItems(static_cast<int>(keysList.size()));
}

void UI_PickSkillView::RefreshPick() {
    if (m_ListPick) m_ListPick->RefreshVirtualList();
}

void UI_PickSkillView::SelProp(int32_t goodsId) {
    if (pick.size() >= kMaxPick) return;
    const auto owned = packageMap.find(goodsId);
    if (owned == packageMap.end()) return;  // only what the list offers can be chosen
    // A count of 2 drops to 1 and the row stays; a count of 1 drops to 0 and the id leaves the
    // map, so the keys must be rebuilt before the list is refreshed.
    if (--owned->second.count <= 0) {
        packageMap.erase(owned);
        RebuildKeys();
    }
    RefreshPack();
    // Two units of the same item become two entries, each in its own slot.
    pick.push_back(GoodsInfo{goodsId, 1, std::nullopt});
    RefreshPick();
}

void UI_PickSkillView::ReturnProp(const GoodsInfo& goodsInfo) {
    // That very entry; one equal to it when given a copy.
    auto entry = std::find_if(pick.begin(), pick.end(), [&](const GoodsInfo& g) { return &g == &goodsInfo; });
    if (entry == pick.end())
        entry = std::find_if(pick.begin(), pick.end(), [&](const GoodsInfo& g) { return g.goodsId == goodsInfo.goodsId; });
    if (entry == pick.end()) return;
    const int32_t id = entry->goodsId;
    if (const auto owned = packageMap.find(id); owned != packageMap.end()) {
        ++owned->second.count;
    } else {
        // The last unit had been chosen and its id removed, so the item comes back with a count of
        // 1.
        packageMap.emplace(id, GoodsInfo{id, 1, std::nullopt});
        RebuildKeys();
    }
    RefreshPack();
    // Erasing moves the later entries down, so `goodsInfo`, which may refer into `pick`, must not
    // be read from here on. Giving back the first of three leaves slots 0 and 1 filled, and
    // RefreshPick points the slots at their new entries.
    pick.erase(entry);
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
        // The life check comes first because the lambda holds a bare `this`, which may be gone by
        // the time the answer arrives.
        if (life.expired() || code != Code::Success) return;
        LoadPackage();  // the video's items are in the player's reloaded inventory
        SetPackList();
    });
}

void UI_PickSkillView::ButtonOk_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIHelper::PlayAudio("event:/gameStart");
    UIManager::SetLoading(true);
    // Taken once, before the request, so the try is recorded under the day it was asked for even
    // if the answer arrives after midnight.
    const std::string today = DailyRecord::DateKey(account->curDataTime);
    // A try used today by a confirmation whose game did not start serves the next one.
    if (!isDaily || dailyTryDay_ == today) {
        Consume();
        return;
    }
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    account->StartDailyCount([this, life, today](Code code) {
        if (life.expired()) return;
        if (code != Code::Success) {
            UIManager::SetLoading(false);
            if (auto* message = UIManager::PushUI<UI_ConformView>(true)) message->SetInfo("Are you cheat?", {}, false);
            return;
        }
        // Recorded before consuming, so that if the consumption fails, another OK on the same day
        // goes straight to Consume.
        dailyTryDay_ = today;
        Consume();
    });
}

// Compares the counts held at the start with those held now. If 3 were held, 1 is left and the
// choice has three units of that item, 2 count as paid and only the third entry is returned.
std::vector<GoodsInfo> UI_PickSkillView::StillToConsume() const {
    const PlayerData& player = UIHelper::Account()->player;
    // What went since the confirmation began was consumed for this choice.
    std::map<int32_t, int32_t> paid;
    // The floor of zero covers a count that has grown since, which would otherwise give a negative
    // number of paid units.
    for (const auto& [id, before] : heldBefore_) paid[id] = std::max(0, before - Held(player, id));
    std::vector<GoodsInfo> owed;
    for (const GoodsInfo& g : pick) {
        int32_t& done = paid[g.goodsId];
        if (done > 0)
            --done;
        else
            owed.push_back(g);
    }
    return owed;
}

void UI_PickSkillView::Consume() {
    AccountSDK* account = UIHelper::Account();
    const std::vector<GoodsInfo> owed = StillToConsume();
    // try_emplace keeps the count from the first attempt. If that began with 3 and one unit went
    // before it failed, the retry finds 2; storing 2 would hide the unit already paid. It must
    // also run before the request changes the counts.
    for (const GoodsInfo& g : owed) heldBefore_.try_emplace(g.goodsId, Held(account->player, g.goodsId));
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    // A failed consumption never completes: the error dialog is up and the choice stays.
    account->ConsumeItemList(owed, [this, life](Code code) {
        if (!life.expired() && code == Code::Success) Started();
    });
}

void UI_PickSkillView::Started() {
    AccountSDK* account = UIHelper::Account();
    // The payment is complete, so the next confirmation must start with nothing counted as paid.
    heldBefore_.clear();
    dailyTryDay_.clear();
    if (GameLogicMain* logic = UIHelper::Logic()) logic->SetSkillBag(pick);
    account->GameStartEvent(pick, isDaily, isZen);
    account->CountPlayTimesStart();
    // Cleared only after the skill bag and the start event have received the choice; SetPackList
    // then empties the slots that pointed into it.
    pick.clear();
    SetPackList();
    UIManager::SetLoading(false);
    // The local copy stays alive while it runs, even if the call replaces callBack or destroys
    // this view.
    const PickSkillCallback start = callBack;
    if (start) start();
}

}  // namespace MainUI
