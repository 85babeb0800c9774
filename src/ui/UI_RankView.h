// The three leaderboards on tabs (Normal, Daily, Zen), each with the player's own row below
// it. A board is fetched again only when the configuration controller says a reload is due;
// otherwise its tab shows what it fetched last time, own row included.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/AccountSDK.h"
#include "ui/UIBase.h"
#include "ui/UIBind.h"

class ConfigCtrl;

namespace MainUI {

class UI_RankItem;

class UI_RankView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knqza25";
    static std::shared_ptr<UI_RankView> CreateInstance() {
        return UIBind::Create<UI_RankView>("RankView");
    }

    uikit::Controller* m_rankType = nullptr;  // tab: 0 Normal, 1 Daily, 2 Zen
    uikit::Controller* m_empty = nullptr;     // 0 entries, 1 empty, 2 loading
    uikit::List* m_ListRank = nullptr;
    uikit::List* m_ListRankDaily = nullptr;
    uikit::List* m_ListRankZen = nullptr;
    uikit::TextField* m_LabelDate = nullptr;
    uikit::Button* m_ButtonBack = nullptr;
    uikit::Button* m_ButtonNormal = nullptr;
    uikit::Button* m_ButtonDaily = nullptr;
    uikit::Button* m_ButtonZen = nullptr;
    UI_RankItem* m_ComMineNormal = nullptr;
    UI_RankItem* m_ComMineDaily = nullptr;
    UI_RankItem* m_ComMineZen = nullptr;
    uikit::Group* m_GroupMineNormal = nullptr;
    uikit::Group* m_GroupMineDaily = nullptr;
    uikit::Group* m_GroupMineZen = nullptr;
    uikit::Group* m_GroupNoraml = nullptr;
    uikit::Group* m_GroupDaily = nullptr;
    uikit::Group* m_GroupZen = nullptr;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;

    // Shows a tab, fetching its board when a reload is due.
    void SetNormalRank();
    void SetDailyRank();
    void SetZenRank();

    void ButtonNormal_CallBack() { SetNormalRank(); }
    void ButtonDaily_CallBack() { SetDailyRank(); }
    void ButtonZen_CallBack() { SetZenRank(); }
    void ButtonBack_CallBack();

private:
    // What one tab is made of: its elements, its reload flag and its two requests.
    struct Board {
        int page = 0;
        uikit::List* list = nullptr;
        uikit::Button* tab = nullptr;
        UI_RankItem* mine = nullptr;
        uikit::Group* mineGroup = nullptr;
        bool ConfigCtrl::*reloadDue = nullptr;
        void (ConfigCtrl::*reloadDone)() = nullptr;
        void (AccountSDK::*top)(GetAllRankCallback) = nullptr;
        void (AccountSDK::*around)(GetAllRankOfMineCallback) = nullptr;
        std::vector<backend::PlayerLeaderboardEntry> entries;  // what the list shows
    };
    enum Tab { kNormal, kDaily, kZen };

    void SetRank(Board& board);
    void ShowTop(Board& board, const backend::GetLeaderboardResult& result);
    void ShowMine(const Board& board, const backend::GetLeaderboardAroundPlayerResult& result);
    void SetEmptyPage(const Board& board);

    std::array<Board, 3> boards_;
};

}  // namespace MainUI
