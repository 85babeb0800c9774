/*
 * Fills the home screen at each opening from the account and configuration held in memory, and
 * turns its buttons into game starts, rewarded videos or other windows. A Normal or Zen start runs
 * through RefreshAndStart, CheckSaveAndStart and StartGameByType, and ends in OpenGame, or in
 * ResumeGame when a saved game is taken up. The daily challenge has its own chain in StartDaily,
 * which leaves the level in dailyLevel_ for DailyGameStart. Most steps continue in callbacks that
 * capture this screen, so what follows a request or a question belongs inside its callback, not
 * after the call.
 */
#include "ui/UI_MainMenuView.h"

#include "game/GameLogicMain.h"
#include "online/AccountSDK.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/SaveData.h"
#include "services/StatisticsCtrl.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"
#include "ui/UI_ConformGetMoneyView.h"
#include "ui/UI_ConformUnlockZenView.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_DailyRankItem.h"
#include "ui/UI_GameView.h"
#include "ui/UI_PackBagView.h"
#include "ui/UI_PickSkillView.h"
#include "ui/UI_RankView.h"
#include "ui/UI_SettingView.h"
#include "ui/WindowNormal.h"

namespace MainUI {

using uikit::EventCallback;
using Code = Config::ErrorCode;
using Mode = Config::GameType;
using Step = Config::EventStep;

namespace {

// "{0}" and "{1}" of `format` replaced by the two numbers.
std::string Format2(const std::string& format, int32_t first, int32_t second) {
    std::string text = format;
    // Only the first occurrence of each mark is replaced, and a mark that is missing is skipped.
    // The 3 is the length of a mark: "({0}/{1})" with 2 and 5 becomes "(2/5)". The inserted digits
    // contain no braces, so the second search cannot hit them.
    for (const auto& [mark, value] : {std::pair{"{0}", first}, std::pair{"{1}", second}})
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, 3, std::to_string(value));
    return text;
}

// Without an account the event is dropped, so callers need no test of their own.
void ReportStep(Step step, Step min) {
    if (AccountSDK* account = UIHelper::Account()) account->GameStepEvent(step, min);
}

// Null both when there is no game logic and when the logic holds no configuration, so each caller
// tests the result before using it.
ConfigCtrl* Settings() {
    GameLogicMain* logic = UIHelper::Logic();
    return logic ? logic->configCtrl : nullptr;
}

}  // namespace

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
    // SetButton dereferences the buttons without testing them, so it runs only once every part has
    // been found.
    if (UIBind::AllFound(*this)) SetButton();
}

void UI_MainMenuView::SetButton() {
    m_ButtonStart->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonStart_CallBack>(this));
    m_ButtonZen->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonZen_CallBack>(this));
    m_ButtonDaily->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonDaily_CallBack>(this));
    m_ButtonRank->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonRank_CallBack>(this));
    m_ButtonRankDaily->onClick.Add(
        EventCallback::Of<&UI_MainMenuView::ButtonRankDaily_CallBack>(this));
    m_ButtonSetting->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonSetting_CallBack>(this));
    m_ButtonPack->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonPack_CallBack>(this));
    m_ButtonNewGift->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonNewGift_CallBack>(this));
    m_ButtonUnlock->onClick.Add(EventCallback::Of<&UI_MainMenuView::ButtonUnlock_CallBack>(this));
}

void UI_MainMenuView::OnInit(WindowNormal& hostWindow) {
    UIBase::OnInit(hostWindow);
    hostWindow.MakeFullScreen();
    batching = false;
    // Kept so that OnHide can put the group back after the animations have moved it.
    pos = m_GroupDaily->position();
}

void UI_MainMenuView::OnOpen() {
    // Counted before anything else, so that SupportVideoPrompt at the end sees 1 at the first
    // opening.
    ++OpenMainMenuTimes;
    if (AudioComponent* audio = UIHelper::Audio()) audio->PlayBGM("event:/mainMenuBGM");
    ConfigCtrl* config = Settings();
    const bool zen = config && config->zenUnlock;
    m_zenUnlock->SetSelectedIndex(zen ? 1 : 0);
    const AccountSDK* account = UIHelper::Account();
    // The condition covers both tests: page 0 needs an account with openBanner set, and having no
    // account gives page 1 as well.
    m_ButtonUnlock_closeAd->SetSelectedIndex(account && account->openBanner ? 0 : 1);
    // The count of watched videos matters only while Zen mode is locked.
    if (!zen) SetUnlockButton();
    m_gift->SetSelectedIndex(account && account->player.haveNewGift ? 1 : 0);
    SetButtonDaily();
    SetRankDaily();
    // The daily gift was earned once: the hint has done its work.
    if (config && config->prefs().HasKey("dailyTips")) m_ComTips->SetVisible(false);
    ReportStep(Step::MainMenu, Step::InitEnd);
    ReportStep(Step::MainMenu2, Step::Game_Normal);
    // Comes last, so that the offer is pushed over a menu that is already filled in.
    SupportVideoPrompt();
}

void UI_MainMenuView::OnHide() {
    // The package's entrance animations start from these at the next opening.
    m_GroupDaily->SetPosition(pos);
    m_ComTips->SetScale(0, 0);
}

// --- what the menu shows ---------------------------------------------------------------------

void UI_MainMenuView::SetButtonDaily() {
    const AccountSDK* account = UIHelper::Account();
    if (!account) return;
    const PlayerData& player = account->player;
    // The second number is the day's basic tries plus the added ones. If DailyCount were 3, an
    // addCount of 1 and a leftCount of 2 would show 2 of 4.
    m_ButtonDaily_title->SetText(
        Format2(Config::dailyButton, player.leftCount, player.addCount + Config::DailyCount));
}

void UI_MainMenuView::SetRankDaily() {
    AccountSDK* account = UIHelper::Account();
    ConfigCtrl* config = Settings();
    if (!account || !config) return;
    m_ButtonDaily_LabelDay->SetText(std::to_string(account->curDataTime.day));
    // The list keeps what it showed until a reload is due.
    if (!config->reloadRankDailyFive) return;
    // Page 2 shows while the request is out. The answer then selects page 0 when there are rows,
    // or page 1 for an empty board.
    m_state->SetSelectedIndex(2);
    account->GetDailyRankMaxFive([this, config](Code code, const backend::GetLeaderboardResult* result) {
        // A failed answer leaves before ReloadDailyFinshFive, so the reload is not reported as
        // done and the earlier rows stay in place.
        if (code != Code::Success || !result) return;
        config->ReloadDailyFinshFive();
        // The entries are copied into the member because the list's renderer reads them by index
        // whenever it draws a row, which can be after this callback has returned and its result is
        // gone.
        rankDaily_.clear();
        for (const backend::PlayerLeaderboardEntry& entry : result->Leaderboard)
            rankDaily_.push_back({entry.DisplayName, entry.StatValue});
        m_state->SetSelectedIndex(rankDaily_.empty() ? 1 : 0);
        if (rankDaily_.empty()) return;
        m_ListRankDaily->SetVirtual();
        m_ListRankDaily->itemRenderer = [this](int index, uikit::Object* item) {
            auto* row = dynamic_cast<UI_DailyRankItem*>(item);
            // An item of another type or an index outside the current rows is skipped, so a redraw
            // cannot read past the end of rankDaily_.
            if (row && index >= 0 && static_cast<size_t>(index) < rankDaily_.size())
                row->SetInfo(index, rankDaily_[static_cast<size_t>(index)].name,
                             rankDaily_[static_cast<size_t>(index)].score);
        };
        m_ListRankDaily->SetNumItems(static_cast<int>(rankDaily_.size()));
        m_ListRankDaily->RefreshVirtualList();
    });
}

void UI_MainMenuView::SetUnlockButton() {
    const AccountSDK* account = UIHelper::Account();
    const int watched = account ? account->unlockZenCount : 0;
    m_ButtonUnlock_LabelNumber->SetText(std::to_string(watched) + "/3");
    // The cast comes before the division, since whole numbers would give 0 until the third video.
    // One video watched shows "1/3" and a bar at about 33.3; without an account it is "0/3" and 0.
    m_ButtonUnlock_ProgressBar->SetValue(static_cast<float>(watched) / 3 * 100);
}

// --- the buttons ---------------------------------------------------------------------------

void UI_MainMenuView::ButtonStart_CallBack() {
    RefreshAndStart(Mode::Normal);
}

// Zen's button is only reachable once Zen mode is unlocked (the locked page hides it).
void UI_MainMenuView::ButtonZen_CallBack() {
    RefreshAndStart(Mode::Zen);
}

void UI_MainMenuView::ButtonDaily_CallBack() {
    // With no saved game there is nothing to ask, and StartDaily makes its own requests, so the
    // general refresh is skipped. With a save, the resume question comes first, and choosing a new
    // game there leads back to StartDaily.
    if (!SaveData::CheckSaveData(Mode::Daily)) return StartDaily();
    RefreshAndStart(Mode::Daily);
}

// Each leaderboard button opens the board on its own tab, which loads when a reload is due.
void UI_MainMenuView::ButtonRank_CallBack() {
    if (auto* rank = UIManager::PushUI<UI_RankView>(true)) rank->SetNormalRank();
}

void UI_MainMenuView::ButtonRankDaily_CallBack() {
    if (auto* rank = UIManager::PushUI<UI_RankView>(true)) rank->SetDailyRank();
}

void UI_MainMenuView::ButtonSetting_CallBack() {
    UIManager::PushUI<UI_SettingView>(true);
}

void UI_MainMenuView::ButtonPack_CallBack() {
    UIManager::PushUI<UI_PackBagView>(false);
}

void UI_MainMenuView::ButtonNewGift_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    account->GameStepEvent(Step::Game_NewGift__, Step::InitEnd);
    account->GetAdPlacements(Config::newRewardAdId, [this, account](Code code) {
        if (code != Code::Success) return;
        // The gift is withdrawn only after a successful video, in the account's data as well as on
        // the page, because OnOpen sets the page from haveNewGift again.
        account->player.haveNewGift = false;
        m_gift->SetSelectedIndex(0);
    });
}

void UI_MainMenuView::ButtonUnlock_CallBack() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIManager::SetLoading(true);
    account->GetAdPlacements(Config::ZenUnlockReward, [this](Code code) {
        if (code == Code::Success) ZenUnlockRewarded();
    });
}

void UI_MainMenuView::ZenUnlockRewarded() {
    UIManager::SetLoading(false);
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    // `before` is the count without this video. After the first video it is 0 and the button shows
    // "1/3"; at the third it is 2, the count becomes 3 and Zen mode unlocks. The equality lets the
    // unlock happen only at that one step.
    const int before = account->unlockZenCount++;
    if (before == 2) {
        if (ConfigCtrl* config = Settings()) config->zenUnlock = true;
        auto* thanks = UIManager::PushUI<UI_ConformView>(true);
        if (!thanks) return;
        // The text mentions the banner only if openBanner is set. The menu turns to its unlocked
        // page when the player confirms; zenUnlock is already set by then, so a later opening
        // shows that page too.
        thanks->SetInfo(
            account->openBanner ? "横幅广告已关闭，禅模式已解锁！感谢支持"
                                : "禅模式已解锁！感谢支持",
            [this] { m_zenUnlock->SetSelectedIndex(1); }, false);
        return;
    }
    SetUnlockButton();
    if (auto* offer = UIManager::PushUI<UI_ConformUnlockZenView>(true)) offer->SetInfo(this);
}

// --- the support video ---------------------------------------------------------------------

// Offered at the 3rd opening, then at the 10th, 15th, 20th, ... until the player accepted it
// once or declined it three times.
void UI_MainMenuView::SupportVideoPrompt() {
    // No test of openAd is needed here, as nothing in this class sets it before the third opening.
    if (OpenMainMenuTimes == 3) {
        OfferSupportVideo([this] { ++onTimes; });
    } else if (OpenMainMenuTimes >= 6 && OpenMainMenuTimes % 5 == 0 && !openAd) {
        // The lower bound of 6 rules out the 5th opening, which makes the 10th the next one. With
        // declines at 3, 10 and 15, onTimes is 2 when the last arrives, so openAd is set and the
        // 20th opening offers nothing.
        OfferSupportVideo([this] {
            if (onTimes++ == 2) openAd = true;
        });
    }
}

// Accepting retires the prompt at once, while `declined` lets each caller count a refusal in its
// own way.
void UI_MainMenuView::OfferSupportVideo(std::function<void()> declined) {
    auto* offer = UIManager::PushUI<UI_ConformGetMoneyView>(true);
    if (offer) offer->SetInfo([this] { openAd = true; }, std::move(declined));
}

// --- starting a game -------------------------------------------------------------------------

void UI_MainMenuView::RefreshAndStart(Mode gameType) {
    AccountSDK* account = UIHelper::Account();
    // Without online services there is nothing to refresh: the configuration held is used.
    if (!account || !account->client) return CheckSaveAndStart(gameType);
    UIManager::SetLoading(true);
    // The result code is ignored, so a failed refresh still leads on to the game. Loading ends
    // first because the next step may open a window that needs an answer.
    account->GetGameData([this, gameType](Code) {
        UIManager::SetLoading(false);
        CheckSaveAndStart(gameType);
    });
}

void UI_MainMenuView::CheckSaveAndStart(Mode gameType) {
    if (!SaveData::CheckSaveData(gameType)) return StartGameByType(gameType);
    auto* question = UIManager::PushUI<UI_ConformCancelView>(true);
    // If the question cannot be opened, nothing starts and the saved game is left alone.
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
            // Deleted before the new start, or the mode's next start would ask about the old game
            // again. This happens before the item picking, so leaving the picking does not bring
            // the save back.
            SaveData::DelSaveData(gameType);
            StartGameByType(gameType);
        });
}

void UI_MainMenuView::StartGameByType(Mode gameType) {
    if (gameType == Mode::Daily) return StartDaily();
    // Only Normal and Zen share this picking; any other mode is ignored.
    if (gameType != Mode::Normal && gameType != Mode::Zen) return;
    auto* pick = UIManager::PushUI<UI_PickSkillView>(true);
    if (!pick) return;
    pick->isDaily = false;
    pick->isZen = gameType == Mode::Zen;
    // Runs once the picking calls back; until then the menu stays open beneath it. Only a Normal
    // game reports funnel steps here.
    pick->callBack = [this, gameType] {
        if (gameType == Mode::Normal) {
            ReportStep(Step::Game_Normal, Step::InitEnd);
            ReportStep(Step::Game_Start_Three, Step::MainMenu2);
        }
        OpenGame(gameType);
    };
}

void UI_MainMenuView::OpenGame(Mode gameType) {
    GameLogicMain* logic = UIHelper::Logic();
    // Tested before the windows close, so that without game logic the menu stays on screen.
    if (!logic) return;
    UIManager::CloseAllWindows();
    UIManager::PushUI<UI_GameView>(false);  // first, so that it hears the start events
    // The false marks an ordinary game; UI_NewPlayerView passes true for the tutorial.
    logic->GameStart(gameType, false);
}

void UI_MainMenuView::ResumeGame(const SaveData& saveData, Mode gameType) {
    GameLogicMain* logic = UIHelper::Logic();
    if (!logic) return;
    // A resumed game skips the item picking, so its items come from the save, and they are set
    // before the game starts.
    logic->SetSkillBagSave(saveData.skillList);
    UIManager::CloseAllWindows();
    // Opened before the start for the same reason as in OpenGame: the screen must be there to hear
    // the events.
    UIManager::PushUI<UI_GameView>(false);
    logic->GameStartWithSave(saveData, gameType);
}

void UI_MainMenuView::StartDaily() {
    AccountSDK* account = UIHelper::Account();
    if (!account) return;
    UIManager::SetLoading(true);
    // The three requests run one after another, each sent from the callback of the one before.
    // Their codes are ignored: the choice rests on the leftCount the account holds after the
    // second.
    account->GetServerTime([this, account](Code) {
        account->GetPlayerDataJson([this, account](Code) {
            SetButtonDaily();
            if (account->player.leftCount > 0) {
                account->GetDailyLevelData([this](Code, std::optional<std::vector<uint8_t>> level) {
                    UIManager::SetLoading(false);
                    // Kept in a member because the picking lies between the download and the
                    // start. An empty answer overwrites the previous value, so an earlier level is
                    // not played again by mistake.
                    dailyLevel_ = std::move(level);  // none: the game makes a level of its own
                    auto* pick = UIManager::PushUI<UI_PickSkillView>(true);
                    if (!pick) return;
                    pick->isDaily = true;
                    pick->isZen = false;
                    pick->callBack = [this] { DailyGameStart(); };
                });
                return;
            }
            // No tries left: a video for more; the player then presses the button again.
            UIManager::SetLoading(false);
            auto* question = UIManager::PushUI<UI_ConformCancelView>(true);
            if (!question) return;
            question->SetInfo(
                Config::addCountsTips,
                [this, account] {
                    UIManager::SetLoading(true);
                    account->GetAdPlacements(Config::addCountAdId, [this, account](Code code) {
                        if (code != Code::Success) return;
                        // The try is added only after a successful video, and the button is
                        // redrawn once that request has answered, so that it shows the new count.
                        account->AddDailyCount([this](Code) {
                            SetButtonDaily();
                            UIManager::SetLoading(false);
                        });
                    });
                },
                {});
        });
    });
}

// The item picking confirmed (and used up one of today's tries).
void UI_MainMenuView::DailyGameStart() {
    GameLogicMain* logic = UIHelper::Logic();
    const AccountSDK* account = UIHelper::Account();
    if (!logic || !account) return;
    // A daily score only counts on the day its game started.
    if (logic->statisticsCtrl) logic->statisticsCtrl->dailyStartDay = account->curDataTime.day;
    ReportStep(Step::Game_Daily, Step::InitEnd);
    ReportStep(Step::Game_Start_Three, Step::MainMenu2);
    UIManager::CloseAllWindows();
    UIManager::PushUI<UI_GameView>(false);
    // Handed over before GameStart, so that the level is in place when the daily game begins.
    logic->levelData = dailyLevel_;
    logic->GameStart(Mode::Daily, false);
}

}  // namespace MainUI
