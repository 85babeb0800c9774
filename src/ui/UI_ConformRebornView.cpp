/*
 * Decides how a lost game goes on. The video path runs through three stages: the ad's answer, the
 * reward screen, and that screen's callback, which grants the skills and revives the game. The
 * give-up path opens the game-over screen with the mode and score kept by SetInfo, then ends the
 * statistics. Both paths report their steps to the account facade when there is one.
 */
#include "ui/UI_ConformRebornView.h"

#include <vector>

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "online/GoodsInfo.h"
#include "services/StatisticsCtrl.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_GameOverView.h"
#include "ui/UI_GetGoodsView.h"

namespace MainUI {

using uikit::EventCallback;
using Step = Config::EventStep;

void UI_ConformRebornView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_ButtonAd = UIBind::Button(*this, "ButtonAd");
    m_ButtonAbandon = UIBind::Button(*this, "ButtonAbandon");
    m_LoaderItem = UIBind::Loader(*this, "LoaderItem");
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_ConformRebornView::SetButton() {
    m_ButtonAd->onClick.Add(EventCallback::Of<&UI_ConformRebornView::ButtonAd_CallBack>(this));
    m_ButtonAbandon->onClick.Add(
        EventCallback::Of<&UI_ConformRebornView::ButtonAbandon_CallBack>(this));
}

void UI_ConformRebornView::SetInfo(bool isDailyChallenge, int finalScore) {
    // Kept for the give-up path alone; the video path does not read them.
    m_isDaiy = isDailyChallenge;
    score = finalScore;
}

void UI_ConformRebornView::ButtonAd_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    account->GameStepEvent(Step::Game_AD_Rebirth, Step::InitEnd);
    account->GetAdPlacements(Config::rebirthAdId, [this](Config::ErrorCode code) {
        // Any other result leaves the offer open, so the player can try again or give up.
        if (code != Config::ErrorCode::Success) return;
        HideWindow();
        std::vector<GoodsInfo> items;
        // One of each item. The same list feeds the skills added below, so what is shown and what
        // is granted agree.
        for (const int id : kRebirthItems) items.push_back({id, 1, {}});
        // Fetched anew, because the answer may come long after the click.
        if (AccountSDK* a = UIHelper::Account())
            a->GameStepEvent(Step::Game_AD_Rebirth_End, Step::InitEnd);
        auto* goods = UIManager::PushUI<UI_GetGoodsView>(true);
        if (!goods) return;
        // Captures nothing and looks the game loop up when it runs, so it depends neither on this
        // dialog nor on a game that has gone since. Skills and rebirth wait for this callback, not
        // for the end of the video.
        goods->SetInfo(std::move(items), [] {
            GameLogicMain* logic = UIHelper::Logic();
            if (!logic) return;
            for (const int id : kRebirthItems) logic->AddSkill(id);
            logic->GameRebirth();
        });
    });
}

void UI_ConformRebornView::ButtonAbandon_CallBack() {
    HideWindow();
    // The game-over screen gets its values before GameEnd runs below.
    if (auto* over = UIManager::PushUI<UI_GameOverView>(false)) over->SetInfo(m_isDaiy, score);
    if (GameLogicMain* logic = UIHelper::Logic(); logic && logic->statisticsCtrl)
        logic->statisticsCtrl->GameEnd(false);
    if (AccountSDK* account = UIHelper::Account())
        account->GameStepEvent(Step::Game_Abandon_Rebirth, Step::InitEnd);
}

}  // namespace MainUI
