/*
 * Shows the final score and handles the gift of a daily challenge. SetInfo decides whether the
 * score earns the gift, and SetGift records the game's id and makes the first claim. The gift
 * button makes a second claim, which raises the shown count from 2 to 4. Each claim answers
 * through a callback that captures this view and moves the page only on success, so the view has
 * to exist until the answer arrives.
 */
#include "ui/UI_GameOverView.h"

#include <string>

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/ConfigCtrl.h"
#include "services/StatisticsCtrl.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_RewardItem.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

void UI_GameOverView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_type = UIBind::Controller(*this, "type");
    m_LabelScore = UIBind::Text(*this, "LabelScore");
    m_ButtonBack = UIBind::Button(*this, "ButtonBack");
    m_ButtonAdDaily = UIBind::Button(*this, "ButtonAdDaily");
    m_ComItem = UIBind::Child<UI_RewardItem>(*this, "ComItem", "a RewardItem");
    m_t0 = UIBind::Transition(*this, "t0");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_GameOverView::SetButton() {
    m_ButtonBack->onClick.Add(EventCallback::Of<&UI_GameOverView::ButtonBack_CallBack>(this));
    m_ButtonAdDaily->onClick.Add(EventCallback::Of<&UI_GameOverView::ButtonAdDaily_CallBack>(this));
}

void UI_GameOverView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    batching = false;
}

void UI_GameOverView::SetInfo(bool isDailyChallenge, int score) {
    m_LabelScore->SetText(std::to_string(score));
    // Page 0 is set before any test, so a view filled again does not keep the gift page of an
    // earlier game.
    m_type->SetSelectedIndex(0);
    // The limit itself is not enough: 10000 earns nothing, 10001 does.
    if (!isDailyChallenge || score <= kGiftScore) return;
    // The main menu hides its daily hint from now on.
    if (const GameLogicMain* logic = UIHelper::Logic(); logic && logic->configCtrl)
        logic->configCtrl->prefs().SetInt("dailyTips", 1);
    SetGift();
}

void UI_GameOverView::ShowGift(int count) {
    m_ComItem->SetInfo({kGiftItem, count, {}});
}

void UI_GameOverView::SetGift() {
    AccountSDK* account = UIHelper::Account();
    const GameLogicMain* logic = UIHelper::Logic();
    if (!account || !logic || !logic->statisticsCtrl) return;
    // A game is rewarded once: its id is recorded before the reward is claimed.
    const std::string& guid = logic->statisticsCtrl->gameGuid;
    // A game whose id is already recorded shows its gift page again without a second claim.
    if (account->player.CheckGuid(guid)) {
        m_type->SetSelectedIndex(1);
        ShowGift(2);
        return;
    }
    account->player.GameEnd(guid);
    account->GetAdPlacementsImt(Config::newRewardDaily, [this](Config::ErrorCode code) {
        if (code != Config::ErrorCode::Success) return;
        m_type->SetSelectedIndex(1);
        ShowGift(2);
    });
}

void UI_GameOverView::ButtonAdDaily_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    account->GetAdPlacements(Config::newRewardDaily, [this](Config::ErrorCode code) {
        if (code != Config::ErrorCode::Success) return;
        // The 4 is the new total and replaces the 2 on show; any other result leaves count and
        // page as they were.
        ShowGift(4);
        m_type->SetSelectedIndex(2);
    });
}

void UI_GameOverView::ButtonBack_CallBack() {
    // Closing comes before the push so that the menu is not among the windows closed. This view's
    // own window is, and the lines below use none of its members.
    UIManager::CloseAllWindows();
    UIManager::PushUI<UI_MainMenuView>(false);
    if (GameLogicMain* logic = UIHelper::Logic()) logic->ClearStage();
}

}  // namespace MainUI
