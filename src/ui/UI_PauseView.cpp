/*
 * Runs the pause menu: go on playing, open the settings, save and leave, or abandon the game.
 * Continuing only lifts the pause flag and hides the window. Both ways of leaving close every
 * window and push the main menu before the game logic is told to save or abandon, and neither
 * handler uses the view's members after that closing. Leaving by save first needs a successful
 * write when a game is in progress.
 */
#include "ui/UI_PauseView.h"

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "services/SaveData.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_GameView.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_SettingView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;
using Step = Config::EventStep;

void UI_PauseView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonBack = UIBind::Button(*this, "ButtonBack");
    m_ButtonContinue = UIBind::Button(*this, "ButtonContinue");
    m_ButtonSetting = UIBind::Button(*this, "ButtonSetting");
    m_ButtonSave = UIBind::Button(*this, "ButtonSave");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_PauseView::SetButton() {
    m_ButtonBack->onClick.Add(EventCallback::Of<&UI_PauseView::ButtonBack_CallBack>(this));
    m_ButtonContinue->onClick.Add(EventCallback::Of<&UI_PauseView::ButtonContinue_CallBack>(this));
    m_ButtonSetting->onClick.Add(EventCallback::Of<&UI_PauseView::ButtonSetting_CallBack>(this));
    m_ButtonSave->onClick.Add(EventCallback::Of<&UI_PauseView::ButtonSave_CallBack>(this));
}

void UI_PauseView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    batching = false;
    hostWindow.MakeFullScreen();
}

void UI_PauseView::OnHide() {
    // Without a father set, hiding the menu resets nothing.
    if (father) father->ReSet();
}

void UI_PauseView::ButtonContinue_CallBack() {
    // Among these handlers only this one clears the pause flag, so opening the settings or a
    // dialog leaves it as it was.
    if (GameLogicMain* logic = UIHelper::Logic()) logic->gameUIPause = false;
    HideWindow();
}

void UI_PauseView::ButtonSetting_CallBack() {
    UIManager::PushUI<UI_SettingView>(true);
}

void UI_PauseView::ButtonSave_CallBack() {
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic) return;
    // The save is written before the stage is cleared; a save that could not be written
    // keeps the game (and the pause menu) instead of losing it.
    if (logic->gameInProgress && !SaveData::SaveDataCreate(logic->gameType)) {
        // The message goes over the pause menu, and the return below keeps CloseAllWindows and
        // GameSave from running.
        if (auto* message = UIManager::PushUI<UI_ConformView>(true))
            message->SetInfo("保存失败，请重试", {}, false);
        return;
    }
    UIManager::CloseAllWindows();
    UIManager::PushUI<UI_MainMenuView>(false);
    logic->GameSave();
}

void UI_PauseView::ButtonBack_CallBack() {
    auto* question = UIManager::PushUI<UI_ConformCancelView>(true);
    // If the question could not be shown, nothing is abandoned.
    if (!question) return;
    question->SetInfo("确定要放弃本局游戏吗？",
                      [] {
                          // The lambda captures nothing, because this call closes the pause menu
                          // too; the account and the logic are looked up afresh instead.
                          UIManager::CloseAllWindows();
                          // Both abandon steps are reported while the game has not yet been told
                          // to end. Without an account they are skipped, and the game is still
                          // abandoned.
                          if (AccountSDK* account = UIHelper::Account()) {
                              account->GameStepEvent(Step::Game_Finish_Abandon, Step::InitEnd);
                              account->GameStepEvent(Step::Game_Finish_Abandon_2,
                                                     Step::Game_AD_Rebirth_End);
                          }
                          UIManager::PushUI<UI_MainMenuView>(false);
                          if (GameLogicMain* logic = UIHelper::Logic()) logic->GameAbanden();
                      },
                      {});
}

}  // namespace MainUI
