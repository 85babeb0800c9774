/*
 * Binds the leaderboard screen and describes its three tabs as rows of one table, so that a single
 * path serves them all. A tab press goes through its callback to SetRank, which shows the tab and,
 * if a reload is due, sends two requests: one for the top list, answered in ShowTop, and one for
 * the entries around the player, answered in ShowMine. The table holds the element pointers and
 * the member pointers for the flag and the requests, so it must be filled after binding and before
 * any tab is shown.
 */
#include "ui/UI_RankView.h"

#include "game/GameLogicMain.h"
#include "online/DateTimeText.h"
#include "services/ConfigCtrl.h"
#include "ui/UIHelper.h"
#include "ui/UI_RankItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

namespace {

// Null while there is no game logic, and also when the logic holds no configuration controller;
// callers must check before use.
ConfigCtrl* TheConfig() {
    GameLogicMain* logic = UIHelper::Logic();
    return logic ? logic->configCtrl : nullptr;
}

}  // namespace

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

    // The first value is the page that SetRank selects on m_rankType and that ShowTop compares
    // with, so it must match the controller's page order. The member pointers are what let SetRank
    // and ShowTop work without knowing which board they handle.
    boards_[kNormal] = {0, m_ListRank, m_ButtonNormal, m_ComMineNormal, m_GroupMineNormal,
                        &ConfigCtrl::reloadRankNormal, &ConfigCtrl::ReloadNormalFinsh,
                        &AccountSDK::GetAllRank, &AccountSDK::GetAllRankOfMine, {}};
    boards_[kDaily] = {1, m_ListRankDaily, m_ButtonDaily, m_ComMineDaily, m_GroupMineDaily,
                       &ConfigCtrl::reloadRankDaily, &ConfigCtrl::ReloadDailyFinsh,
                       &AccountSDK::GetDailyRank, &AccountSDK::GetDailyRankOfMine, {}};
    boards_[kZen] = {2, m_ListRankZen, m_ButtonZen, m_ComMineZen, m_GroupMineZen,
                     &ConfigCtrl::reloadRankZen, &ConfigCtrl::ReloadZenFinsh,
                     &AccountSDK::GetZenRank, &AccountSDK::GetZenRankOfMine, {}};
    // With an element missing, the screen gets no renderers and no click handlers, because the
    // code below dereferences the bound pointers unchecked.
    if (!UIBind::AllFound(*this)) return;
    for (Board& board : boards_) {
        board.list->SetVirtual();
        // The renderer holds a reference to its board, which stays valid because boards_ is a
        // member array whose elements never move. Rows are read from board.entries at the moment
        // they are drawn, so the bounds check also covers an index that no longer fits the
        // entries.
        board.list->itemRenderer = [&board](int index, uikit::Object* item) {
            auto* row = dynamic_cast<UI_RankItem*>(item);
            if (!row || index < 0 || static_cast<size_t>(index) >= board.entries.size()) return;
            const backend::PlayerLeaderboardEntry& entry = board.entries[static_cast<size_t>(index)];
            row->SetInfo(index, entry.DisplayName, entry.StatValue);
        };
    }
    SetButton();
}

void UI_RankView::SetButton() {
    m_ButtonBack->onClick.Add(EventCallback::Of<&UI_RankView::ButtonBack_CallBack>(this));
    m_ButtonNormal->onClick.Add(EventCallback::Of<&UI_RankView::ButtonNormal_CallBack>(this));
    m_ButtonDaily->onClick.Add(EventCallback::Of<&UI_RankView::ButtonDaily_CallBack>(this));
    m_ButtonZen->onClick.Add(EventCallback::Of<&UI_RankView::ButtonZen_CallBack>(this));
}

void UI_RankView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
}

void UI_RankView::SetNormalRank() { SetRank(boards_[kNormal]); }
void UI_RankView::SetDailyRank() { SetRank(boards_[kDaily]); }
void UI_RankView::SetZenRank() { SetRank(boards_[kZen]); }

void UI_RankView::ButtonBack_CallBack() { HideWindow(); }

// Chooses between the entries page and the empty page by the list's own item count: 10 rows give
// page 0, no rows give page 1.
void UI_RankView::SetEmptyPage(const Board& board) {
    m_empty->SetSelectedIndex(board.list->numItems() > 0 ? 0 : 1);
}

// Switches the tab first and fetches second, so the tab changes even when no reload is due or a
// service is missing. The page set from the old row count stands in that case; otherwise it is
// replaced by the loading page further down.
void UI_RankView::SetRank(Board& board) {
    m_rankType->SetSelectedIndex(board.page);
    // The boards are told apart by address, so `board` must be an element of boards_ and not a
    // copy. The shown tab's button is disabled and the others are enabled, which keeps a press
    // from choosing the same tab again.
    for (const Board& other : boards_) other.tab->SetEnabled(&other != &board);
    SetEmptyPage(board);

    ConfigCtrl* config = TheConfig();
    AccountSDK* account = UIHelper::Account();
    if (!config || !(config->*board.reloadDue) || !account) return;  // keeps what it showed

    if (&board == &boards_[kDaily])
        m_LabelDate->SetText(DateTimeText::Format(account->curDataTime, Config::textDate));
    // The old rows and the player's own row go before the requests are sent, so nothing from the
    // last fetch stands beside the new answer. ShowMine makes the own row visible again only if it
    // finds the player.
    board.list->SetNumItems(0);
    board.mineGroup->SetVisible(false);
    m_empty->SetSelectedIndex(2);

    // Both answers may come in either order, and only while this screen is still there.
    const std::weak_ptr<uikit::Object> life = weak_from_this();
    (account->*board.top)([this, life, &board](Config::ErrorCode, const backend::GetLeaderboardResult* result) {
        if (!life.expired() && result) ShowTop(board, *result);
    });
    (account->*board.around)(
        [this, life, &board](Config::ErrorCode, const backend::GetLeaderboardAroundPlayerResult* result) {
            if (!life.expired() && result) ShowMine(board, *result);
        });
}

// Reports the reload as done only here, so a request that came back without a result does not
// count as a fetch, while an empty leaderboard does. The entries must be replaced before the item
// count is set, since the renderer reads them by index.
void UI_RankView::ShowTop(Board& board, const backend::GetLeaderboardResult& result) {
    if (ConfigCtrl* config = TheConfig()) (config->*board.reloadDone)();
    board.entries = result.Leaderboard;
    board.list->SetNumItems(static_cast<int>(board.entries.size()));
    // The loading page belongs to the tab shown now: a board that arrives behind another tab
    // leaves that tab's page alone.
    if (m_rankType->selectedIndex() == board.page) SetEmptyPage(board);
}

void UI_RankView::ShowMine(const Board& board, const backend::GetLeaderboardAroundPlayerResult& result) {
    const AccountSDK* account = UIHelper::Account();
    if (!account) return;
    for (const backend::PlayerLeaderboardEntry& entry : result.Leaderboard) {
        // The answer also holds the player's neighbours, so entries are matched by account id. A
        // score of 0 counts as not ranked and leaves the own row hidden.
        if (entry.PlayFabId != account->roleId || entry.StatValue == 0) continue;
        board.mineGroup->SetVisible(true);
        board.mine->SetInfo(entry.Position, entry.DisplayName, entry.StatValue);
    }
}

}  // namespace MainUI
