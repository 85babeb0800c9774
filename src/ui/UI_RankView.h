// The three leaderboards on tabs (Normal, Daily, Zen) with the player's own row; for now it
// opens and closes, the boards come with their issue.
#pragma once

#include <memory>

#include "ui/UIBase.h"
#include "ui/UIBind.h"

namespace MainUI {

class UI_RankItem;

class UI_RankView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knqza25";
    static std::shared_ptr<UI_RankView> CreateInstance() {
        return UIBind::Create<UI_RankView>("RankView");
    }

    uikit::Controller* m_rankType = nullptr;
    uikit::Controller* m_empty = nullptr;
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
    void ButtonBack_CallBack();
};

}  // namespace MainUI
