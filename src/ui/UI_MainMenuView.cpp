#include "ui/UI_MainMenuView.h"

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/SaveData.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformUnlockZenView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_DailyRankItem.h"
#include "ui/UI_GameView.h"
#include "ui/UI_SettingView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;

void UI_MainMenuView::ConstructComponent() {
    UIBase::ConstructComponent();
    m_state = UIBind::Controller(*this, "state");
    m_gift = UIBind::Controller(*this, "gift");
    m_zenUnlock = UIBind::Controller(*this, "zenUnlock");
    m_ButtonPack = UIBind::Button(*this, "ButtonPack");
    m_ListRankDaily = UIBind::List(*this, "ListRankDaily", UI_DailyRankItem::URL, "DailyRankItem");
    m_ButtonRankDaily = UIBind::Button(*this, "ButtonRankDaily");
    m_ButtonDaily = UIBind::Button(*this, "ButtonDaily");
    m_ComTips = UIBind::Component(*this, "ComTips");
    m_GroupDaily = UIBind::Group(*this, "GroupDaily");
    m_ButtonStart = UIBind::Button(*this, "ButtonStart");
    m_ButtonRank = UIBind::Button(*this, "ButtonRank");
    m_ButtonSetting = UIBind::Button(*this, "ButtonSetting");
    m_ButtonUnlock = UIBind::Button(*this, "ButtonUnlock");
    m_ButtonZen = UIBind::Button(*this, "ButtonZen");
    m_ButtonNewGift = UIBind::Button(*this, "ButtonNewGift");
    m_t2 = UIBind::Transition(*this, "t2");
    m_t4 = UIBind::Transition(*this, "t4");
    m_t6 = UIBind::Transition(*this, "t6");
    m_ButtonDaily_title = UIBind::Text(*this, "ButtonDaily/title");
    m_ButtonDaily_LabelDay = UIBind::Text(*this, "ButtonDaily/LabelDay");
    m_ButtonUnlock_LabelNumber = UIBind::Text(*this, "ButtonUnlock/LabelNumber");
    m_ButtonUnlock_ProgressBar = UIBind::ProgressBar(*this, "ButtonUnlock/ProgressBar");
    m_ButtonUnlock_closeAd = UIBind::Controller(*this, "ButtonUnlock", "closeAd");
    SetButton();
}

void UI_MainMenuView::SetButton() {
    if (m_ButtonStart)
        m_ButtonStart->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonStart_CallBack>(this));
    if (m_ButtonSetting)
        m_ButtonSetting->onClick.Add(
            EventCallback::Of<&UI_MainMenuView::ButtonSetting_CallBack>(this));
    if (m_ButtonUnlock)
        m_ButtonUnlock->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonUnlock_CallBack>(this));
}

void UI_MainMenuView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    batching = false;
    if (m_GroupDaily) pos = m_GroupDaily->position();
}

void UI_MainMenuView::OnOpen() {
    ++OpenMainMenuTimes;
    if (AudioComponent* audio = UIHelper::Audio()) audio->PlayBGM("event:/mainMenuBGM");
    const GameLogicMain* logic = UIHelper::Logic();
    const bool zen = logic && logic->configCtrl && logic->configCtrl->zenUnlock;
    if (m_zenUnlock) m_zenUnlock->SetSelectedIndex(zen ? 1 : 0);
    const AccountSDK* account = UIHelper::Account();
    if (m_ButtonUnlock_closeAd)
        m_ButtonUnlock_closeAd->SetSelectedIndex(account && account->openBanner ? 0 : 1);
    if (!zen) SetUnlockButton();
}

void UI_MainMenuView::SetUnlockButton() {
    const AccountSDK* account = UIHelper::Account();
    const int watched = account ? account->unlockZenCount : 0;
    if (m_ButtonUnlock_LabelNumber)
        m_ButtonUnlock_LabelNumber->SetText(std::to_string(watched) + "/3");
    if (m_ButtonUnlock_ProgressBar)
        m_ButtonUnlock_ProgressBar->SetValue(static_cast<float>(watched) / 3 * 100);
}

void UI_MainMenuView::ButtonUnlock_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIManager::SetLoading(true);
    account->GetAdPlacements(Config::ZenUnlockReward, [this](Config::ErrorCode code) {
        if (code == Config::ErrorCode::Success) ZenUnlockRewarded();
    });
}

void UI_MainMenuView::ZenUnlockRewarded() {
    UIManager::SetLoading(false);
    AccountSDK* account = UIHelper::Account();
    GameLogicMain* logic = UIHelper::Logic();
    if (!account) return;
    const int before = account->unlockZenCount++;
    if (before == 2) {
        if (logic && logic->configCtrl) logic->configCtrl->zenUnlock = true;
        auto* thanks = UIManager::PushUI<UI_ConformView>(true);
        if (!thanks) return;
        thanks->SetInfo(
            account->openBanner ? "横幅广告已关闭，禅模式已解锁！感谢支持"
                                : "禅模式已解锁！感谢支持",
            [this] {
                if (m_zenUnlock) m_zenUnlock->SetSelectedIndex(1);
            },
            false);
        return;
    }
    SetUnlockButton();
    if (auto* offer = UIManager::PushUI<UI_ConformUnlockZenView>(true)) offer->SetInfo(this);
}

void UI_MainMenuView::OnHide() {
    // The package's entrance animations start from these at the next opening.
    if (m_GroupDaily) m_GroupDaily->SetPosition(pos);
    if (m_ComTips) m_ComTips->SetScale(0, 0);
}

void UI_MainMenuView::ButtonStart_CallBack() {
    CheckSaveAndStart(Config::GameType::Normal);
}

void UI_MainMenuView::ButtonSetting_CallBack() {
    UIManager::PushUI<UI_SettingView>(true);
}

void UI_MainMenuView::CheckSaveAndStart(Config::GameType gameType) {
    if (!SaveData::CheckSaveData(gameType)) return StartGameByType(gameType);
    auto* question = UIManager::PushUI<UI_ConformCancelView>(true);
    if (!question) return;
    question->SetInfo(
        Config::saveTips,
        [this, gameType] {
            if (std::optional<SaveData> save = SaveData::LoadSaveData(gameType))
                ResumeGame(*save, gameType);
            else
                StartGameByType(gameType);  // the save could not be read after all
        },
        [this, gameType] {
            SaveData::DelSaveData(gameType);
            StartGameByType(gameType);
        });
}

void UI_MainMenuView::StartGameByType(Config::GameType gameType) {
    if (gameType != Config::GameType::Normal) return;
    // Until the item picking exists, a Normal game starts at once with an empty bag.
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic) return;
    logic->skillBag.clear();
    UIManager::CloseAllWindows();
    UIManager::PushUI<UI_GameView>(false);
    logic->GameStart(Config::GameType::Normal, false);
}

void UI_MainMenuView::ResumeGame(const SaveData& saveData, Config::GameType gameType) {
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic) return;
    logic->SetSkillBagSave(saveData.skillList);
    UIManager::CloseAllWindows();
    UIManager::PushUI<UI_GameView>(false);
    logic->GameStartWithSave(saveData, gameType);
}

}  // namespace MainUI
