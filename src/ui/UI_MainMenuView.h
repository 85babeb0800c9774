// The home screen. For now it offers the Normal game: with a saved Normal game it asks
// whether to resume it; the item picking, the other modes, the videos, the bag and the
// leaderboards come with their screens.
#pragma once

#include <memory>

#include "game/Config.h"
#include "platform/engine/Math.h"
#include "ui/UIBase.h"
#include "ui/UIBind.h"

struct SaveData;

namespace MainUI {

class UI_MainMenuView : public UIBase {
public:
    static constexpr const char* URL = "ui://mm1q0b9knqza23";
    static std::shared_ptr<UI_MainMenuView> CreateInstance() {
        return UIBind::Create<UI_MainMenuView>("MainMenuView");
    }

    uikit::Controller* m_state = nullptr;
    uikit::Controller* m_gift = nullptr;
    uikit::Controller* m_zenUnlock = nullptr;
    uikit::Button* m_ButtonPack = nullptr;
    uikit::List* m_ListRankDaily = nullptr;
    uikit::Button* m_ButtonRankDaily = nullptr;
    uikit::Button* m_ButtonDaily = nullptr;
    uikit::Component* m_ComTips = nullptr;
    uikit::Group* m_GroupDaily = nullptr;
    uikit::Button* m_ButtonStart = nullptr;
    uikit::Button* m_ButtonRank = nullptr;
    uikit::Button* m_ButtonSetting = nullptr;
    uikit::Button* m_ButtonUnlock = nullptr;
    uikit::Button* m_ButtonZen = nullptr;
    uikit::Button* m_ButtonNewGift = nullptr;
    uikit::Transition* m_t2 = nullptr;
    uikit::Transition* m_t4 = nullptr;
    uikit::Transition* m_t6 = nullptr;
    // Parts of the daily button and of the unlock button.
    uikit::TextField* m_ButtonDaily_title = nullptr;
    uikit::TextField* m_ButtonDaily_LabelDay = nullptr;
    uikit::TextField* m_ButtonUnlock_LabelNumber = nullptr;
    uikit::ProgressBar* m_ButtonUnlock_ProgressBar = nullptr;
    uikit::Controller* m_ButtonUnlock_closeAd = nullptr;

    engine::Vec2 pos;  // where the package lays out "GroupDaily"
    int OpenMainMenuTimes = 0;
    bool openAd = false;
    int onTimes = 0;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    void OnHide() override;

    void ButtonStart_CallBack();
    void ButtonSetting_CallBack();
    void ButtonUnlock_CallBack();

    // The unlock button shows the videos watched towards Zen mode, of three.
    void SetUnlockButton();
    // A Zen unlock video was watched: counted; the third unlocks Zen mode and thanks the
    // player, the others show the progress and offer the next.
    void ZenUnlockRewarded();

    // With a saved game of `gameType`: the resume question; else a new game.
    void CheckSaveAndStart(Config::GameType gameType);
    void StartGameByType(Config::GameType gameType);
    void ResumeGame(const SaveData& saveData, Config::GameType gameType);
};

}  // namespace MainUI
