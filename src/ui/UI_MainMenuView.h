// The home screen: a Normal game, a Zen game once Zen mode is unlocked, the daily challenge
// with its tries and today's top five, saved games resumed, the videos it offers (new-player
// gift, Zen unlock, more daily tries, a voluntary support video), the bag, the leaderboards
// and the settings. Every game start goes the same way: the backend's game data, the resume
// question when the mode has a saved game, the item picking, then the game screen and the
// game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Openings since the program started, and the support-video prompt: retired (accepted
    // once, or declined often enough) and how often it was declined. Not stored.
    int OpenMainMenuTimes = 0;
    bool openAd = false;
    int onTimes = 0;

    void ConstructComponent() override;
    void SetButton() override;
    void OnInit(WindowNormal& hostWindow) override;
    void OnOpen() override;
    void OnHide() override;

    void ButtonStart_CallBack();
    void ButtonZen_CallBack();
    void ButtonDaily_CallBack();
    void ButtonRank_CallBack();
    void ButtonRankDaily_CallBack();
    void ButtonSetting_CallBack();
    void ButtonPack_CallBack();
    void ButtonNewGift_CallBack();
    void ButtonUnlock_CallBack();

    // The daily button's tries ("每日挑战(left/all)").
    void SetButtonDaily();
    // The day of the month on the daily button, and today's top five when a reload is due.
    void SetRankDaily();
    // The unlock button shows the videos watched towards Zen mode, of three.
    void SetUnlockButton();
    // A Zen unlock video was watched: counted; the third unlocks Zen mode and thanks the
    // player, the others show the progress and offer the next.
    void ZenUnlockRewarded();

    // With a saved game of `gameType`: the resume question; else a new game.
    void CheckSaveAndStart(Config::GameType gameType);
    // A new game of `gameType`: the item picking, then the game (the daily challenge first
    // fetches its tries and level).
    void StartGameByType(Config::GameType gameType);
    void ResumeGame(const SaveData& saveData, Config::GameType gameType);
    // The daily challenge: the server date and today's tries, then the day's level and the
    // item picking, or with no tries left the offer of a video for more.
    void StartDaily();

private:
    // The backend's game data, then CheckSaveAndStart whatever it answered.
    void RefreshAndStart(Config::GameType gameType);
    // Every window closes, the game screen opens and the game starts.
    void OpenGame(Config::GameType gameType);
    void DailyGameStart();
    void SupportVideoPrompt();
    void OfferSupportVideo(std::function<void()> declined);

    struct RankRow {
        std::string name;
        int32_t score = 0;
    };
    std::vector<RankRow> rankDaily_;                  // what the top five shows
    std::optional<std::vector<uint8_t>> dailyLevel_;  // the day's level for the next daily game
};

}  // namespace MainUI
