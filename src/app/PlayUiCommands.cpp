// A script reaches the screens only as a finger does: every click, long press, drag and typed
// text waits for the windows to settle, finds its element by path and goes through the
// toolkit's touch dispatch at the element's centre, so a script fails where a player could
// not touch (an element hidden, covered or not touchable). Save, rebirth and abandon click
// through the dialogs the screens show; start, resume and open call what the menu calls. The
// file is long because each command checks its words and says what is wrong; each command
// stays a short function, and Run is the one table of them.
//
// Sections: start-up and touches; finger commands; games and screens; the command table.

#include "app/PlayUiCommands.h"

#include <cmath>
#include <map>

#include "app/ToolArgs.h"
#include "config/Item.h"
#include "game/GameLogicMain.h"
#include "online/GoodsInfo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/uikit/LongPressGesture.h"
#include "platform/uikit/Package.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/Window.h"
#include "services/GameRoot.h"
#include "services/StatisticsCtrl.h"
#include "services/SaveData.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformRebornView.h"
#include "ui/UI_DebugView.h"
#include "ui/UI_GameView.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_NewPlayerView.h"
#include "ui/UI_PackBagView.h"
#include "ui/UI_PickSkillView.h"
#include "ui/UI_RankView.h"
#include "ui/UI_SettingView.h"
#include "ui/UI_SplashView.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using MainUI::UIManager;

constexpr int kDragSteps = 12;  // frames of finger travel of a drag
constexpr size_t kMaxItems = 64;   // item ids of one start
// At 60 frames a second this is half a second, where 0.15 s needs only 9 frames.
constexpr int kSettleFrames = 30;  // a window animation takes 0.15 s
// A video flow a click started: the clip's ten seconds, a wait for a video still loading, the
// backend's answers.
constexpr int kVideoFrames = 1200;

// The flag is passed on as GameStart's second argument: `guide` is a Normal game with it set.
const std::map<std::string, std::pair<Config::GameType, bool>> kModes = {
    {"normal", {Config::GameType::Normal, false}},
    {"zen", {Config::GameType::Zen, false}},
    {"daily", {Config::GameType::Daily, false}},
    {"guide", {Config::GameType::Normal, true}}};

// The modes with a save slot or a picking screen. `guide` is absent, so `resume guide` is refused.
const std::map<std::string, Config::GameType> kSlots = {{"normal", Config::GameType::Normal},
                                                        {"zen", Config::GameType::Zen},
                                                        {"daily", Config::GameType::Daily}};

// What follows the first `n` words of `line`.
std::string AfterWords(const std::string& line, size_t n) {
    // Works on the raw line because the split words have lost their spacing: with n = 2, "type A/B
    // x  y " gives "x  y", the inner blanks kept.
    size_t at = 0;
    for (size_t k = 0; k < n; ++k) {
        at = line.find_first_not_of(" \t", at);
        // With no word left, `at` parks at the end of the line and the final search finds nothing.
        // A word that runs to the end of the line gives npos here, so nothing follows it.
        at = at == std::string::npos ? line.size() : line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) return {};
    // The carriage return of a line that ends in CR LF is cut along with the trailing blanks.
    const size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

}  // namespace

// --- start-up and touches ---

bool PlayUiCommands::Begin(std::string& error) {
    if (!MainUI::UIManager::Init(world_.resources, world_.audio, &error)) {
        error = "cannot load the UI: " + error;
        return false;
    }
    UIManager::PushUI<MainUI::UI_GameView>(false);
    return true;
}

// `at` is in root coordinates, while the ad network and the scene's input take screen coordinates.
// The touch id is always 0, so there is one finger and a Began must be followed by its Ended.
void PlayUiCommands::Touch(int phase, Vec2 at) {
    // The ad network's video and banner take their touches first, as on the phone.
    const engine::Touch touch{0, static_cast<TouchPhase>(phase), world_.ui.RootToScreen(at)};
    // A touch the ad network takes is not injected, so the UI beneath does not see it. The frame
    // below runs in both cases.
    if (!world_.adSdk || !world_.adSdk->HandleTouch(touch, {0, 0, 1080, 2340})) world_.scene.input().Inject(touch);
    frames_(1);
}

// The loading sign counts only together with a waiting ad callback; alone it does not hold up the
// script. Without an ad network there is no flow to wait for.
bool PlayUiCommands::VideoFlowUnderWay() const {
    if (!world_.adSdk) return false;
    const AccountSDK& account = world_.account;
    return world_.adSdk->video().phase() == ads::RewardedVideo::Phase::Playing || account.RewardClaimPending() ||
           (account.loadingShown && account.adFinishCallBack);
}

void PlayUiCommands::Settle() {
    // The windows' animations, the backend's answers to what the click asked, and a video
    // flow the click started: the player sits through a video the script let play
    // (`ad watch`); one left for the player to close stays up.
    for (int k = 0; k < kSettleFrames + kVideoFrames; ++k) {
        // Two budgets share one counter: animations can hold the loop for 30 frames, videos,
        // requests and queued main-thread work for 1200. At k = 1200 both tests fail, so the loop
        // ends there at the latest, and a window that animates forever costs only 30 frames.
        bool busy = k < kVideoFrames && (VideoFlowUnderWay() || world_.account.PendingRequests() > 0 ||
                                         engine::MainThread::PendingCount() > 0);
        for (const auto& [type, window] : UIManager::uiCache)
            busy = busy || (k < kSettleFrames && window->animating());
        // Tested before the frame runs, so a UI already at rest costs no time.
        if (!busy) return;
        frames_(1);
    }
}

// Returns null with `error` set when the element is missing, disappears during the wait or cannot
// be touched. Even an element at rest costs one frame, since its position has to be compared
// across one.
uikit::Object* PlayUiCommands::Reach(const std::string& path, std::string& error) {
    Settle();
    uikit::Object* element = snapshot_.Find(path, error);
    // A screen's entrance may still slide the element in: the finger waits until it stays.
    for (int k = 0; element && k < kSettleFrames; ++k) {
        const Vec2 before = element->CenterInRoot();
        frames_(1);
        // Looked up again after the frame, because the frame may have removed or rebuilt the
        // element and left the old pointer dangling.
        element = snapshot_.Find(path, error);
        // Exact equality is enough: an element at rest gives the same position twice. One still
        // moving after 30 frames is used where it is then.
        if (element && element->CenterInRoot() == before) break;
    }
    if (!element || !snapshot_.Reachable(*element, path, error)) return nullptr;
    return element;
}

// --- finger commands ---

bool PlayUiCommands::Click(const std::string& path, std::string& error) {
    const uikit::Object* element = Reach(path, error);
    if (!element) return false;
    // Taken before the first touch, since the frame after it may move or destroy the element. The
    // element is not used past this line.
    const Vec2 at = element->CenterInRoot();
    Touch(static_cast<int>(TouchPhase::Began), at);
    Touch(static_cast<int>(TouchPhase::Ended), at);
    Settle();  // the windows it opened or closed are in place
    return true;
}

bool PlayUiCommands::LongPress(const std::string& path, std::string& error) {
    const uikit::Object* element = Reach(path, error);
    if (!element) return false;
    // Held as long as the gesture of the element (or of the object around it that has one)
    // waits, and two frames more.
    float trigger = uikit::LongPressGesture().trigger;
    // The search goes from the element outwards, so the nearest gesture wins. With none on the way
    // up, the default trigger of a fresh gesture stays.
    for (const uikit::Object* o = element; o; o = o->parent())
        if (const uikit::LongPressGesture* g = o->longPressGesture()) {
            trigger = g->trigger;
            break;
        }
    const Vec2 at = element->CenterInRoot();
    Touch(static_cast<int>(TouchPhase::Began), at);
    // A trigger of 1.5 s gives 90 + 2 = 92 frames, on top of the one Touch ran after Began.
    // Rounding up keeps a fractional frame from ending the hold early.
    frames_(static_cast<long long>(std::ceil(trigger * 60)) + 2);
    Touch(static_cast<int>(TouchPhase::Ended), at);
    return true;
}

bool PlayUiCommands::Drag(const std::vector<std::string>& words, std::string& error) {
    // Run has checked the word count, so the indices are in range. The numbers are parsed before
    // Reach, so a bad one fails without any frame passing.
    const auto x = ParseCoordinate(words[2]);
    const auto y = ParseCoordinate(words[3]);
    if (!x || !y) {
        error = "'drag' needs an element and a screen point from -100000 to 100000";
        return false;
    }
    const uikit::Object* element = Reach(words[1], error);
    if (!element) return false;
    const Vec2 from = element->CenterInRoot();
    // The script gives screen pixels, but Touch expects root coordinates, like the element's
    // centre.
    const Vec2 to = world_.ui.ScreenToRoot({*x, *y});
    Touch(static_cast<int>(TouchPhase::Began), from);
    for (int k = 1; k <= kDragSteps; ++k) {
        // Runs from 1/12 to 1, so the last move already reaches the target and the finger lifts
        // there without a jump. From x = 100 to 340, each step is about 20.
        const float t = static_cast<float>(k) / kDragSteps;
        Touch(static_cast<int>(TouchPhase::Moved),
              {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Touch(static_cast<int>(TouchPhase::Ended), to);
    return true;
}

uikit::TextInput* PlayUiCommands::Focus(const std::string& path, std::string& error) {
    uikit::Object* element = Reach(path, error);
    if (!element) return nullptr;
    // Checked before any touch, so a path to another kind of element fails without being clicked.
    auto* input = dynamic_cast<uikit::TextInput*>(element);
    if (!input) {
        error = path + " is not a text input";
        return nullptr;
    }
    // A touch gives it the focus, then the window's typing reaches it.
    const Vec2 at = element->CenterInRoot();
    Touch(static_cast<int>(TouchPhase::Began), at);
    Touch(static_cast<int>(TouchPhase::Ended), at);
    return input;
}

bool PlayUiCommands::Type(const std::vector<std::string>& words, const std::string& line,
                          std::string& error) {
    if (!Focus(words[1], error)) return false;
    // The text goes to the window, not to the element, so Focus has to come first. It is cut from
    // the raw line to keep the blanks between its words.
    world_.ui.OnTextInput(AfterWords(line, 2));
    frames_(1);
    return true;
}

// The byte length at the start caps the presses, so a field that ignores the key cannot hang the
// loop. The test for empty text ends it sooner when a press removes a character of several bytes.
// An empty field gets no press.
bool PlayUiCommands::Clear(const std::string& path, std::string& error) {
    uikit::TextInput* input = Focus(path, error);
    if (!input) return false;
    // The backspace key until the field is empty; each press takes at least one byte.
    for (size_t n = input->text().size(); n > 0 && !input->text().empty(); --n)
        world_.ui.OnKey(uikit::Key::Backspace);
    frames_(1);
    return true;
}

bool PlayUiCommands::Slide(const std::vector<std::string>& words, std::string& error) {
    const auto value = ParseCoordinate(words[2]);
    if (!value) {
        error = "'slide' needs an element and a value from -100000 to 100000";
        return false;
    }
    uikit::Object* element = Reach(words[1], error);
    if (!element) return false;
    // An element that is no slider leaves `item` and then `bar` null, so it ends in the same error
    // as a slider without a usable bar.
    auto* slider = dynamic_cast<uikit::Slider*>(element);
    const uikit::ComponentItem* item = slider ? slider->packageItem() : nullptr;
    const uikit::ElementDesc* bar = nullptr;
    if (item)
        for (const uikit::ElementDesc& d : item->children)
            if (d.name == "bar") bar = &d;
    // `bar` is tested first: when it is set, `slider` is too, so the later reads are valid. The
    // range must be positive because the ratio divides by it.
    if (!bar || !bar->size || bar->size->x <= 0 || slider->max() <= slider->min()) {
        error = words[1] + " is not a slider";
        return false;
    }
    // The finger goes down where the bar would end at that value.
    const float ratio =
        std::clamp((*value - slider->min()) / (slider->max() - slider->min()), 0.0f, 1.0f);
    // With a range of 0 to 10 and a value of 4 the ratio is 0.4; a bar at x = 20 that is 200 wide
    // is then touched at x = 100. A value outside the range is clamped to the nearer end.
    const Vec2 at = slider->LocalToRoot({bar->xy.x + bar->size->x * ratio, slider->height() / 2});
    Touch(static_cast<int>(TouchPhase::Began), at);
    Touch(static_cast<int>(TouchPhase::Ended), at);
    return true;
}

bool PlayUiCommands::WriteState(const std::string& path, std::string& error) const {
    return WriteJsonFile(path, snapshot_.State(), error);
}

// --- games and screens ---

bool PlayUiCommands::Start(const std::vector<std::string>& words, std::string& error) {
    if (words.size() < 2) {
        error = "'start' needs a mode (normal, zen, daily or guide) and item ids";
        return false;
    }
    const auto mode = kModes.find(words[1]);
    if (mode == kModes.end()) {
        error = "unknown mode " + Quoted(words[1]) + " (normal, zen, daily or guide)";
        return false;
    }
    // The subtraction cannot wrap, since at least two words were required above.
    if (words.size() - 2 > kMaxItems) {
        error = "'start' takes at most " + std::to_string(kMaxItems) + " items";
        return false;
    }
    std::vector<GoodsInfo> goods;
    // All ids are checked before anything changes, so a bad one leaves the running game and its
    // screens as they were. Without ids the bag gets an empty list.
    for (size_t k = 2; k < words.size(); ++k) {
        // The limit makes the cast to int32_t lossless.
        const auto id = ParseCount(words[k], INT32_MAX);
        if (!id || !world_.root->gameDataTable.TbItem.Get(static_cast<int32_t>(*id))) {
            error = "unknown item " + Quoted(words[k]);
            return false;
        }
        // An id given twice makes two entries rather than one with a higher count.
        goods.push_back({static_cast<int32_t>(*id), 1, {}});
    }
    // As the item picking and the menu do: the bag, then the game screen, then the game.
    GameLogicMain& logic = *world_.logic;
    logic.SetSkillBag(goods);
    // Before the push, or the new game screen would be closed as well.
    UIManager::CloseAllWindows();
    UIManager::PushUI<MainUI::UI_GameView>(false);
    logic.GameStart(mode->second.first, mode->second.second);
    return true;
}

bool PlayUiCommands::Resume(const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 2) {
        error = "'resume' takes 1 argument";
        return false;
    }
    const auto slot = kSlots.find(words[1]);
    if (slot == kSlots.end()) {
        error = "unknown mode " + Quoted(words[1]) + " (normal, zen or daily)";
        return false;
    }
    std::optional<SaveData> save;
    if (SaveData::CheckSaveData(slot->second)) save = SaveData::LoadSaveData(slot->second);
    // No save is logged but is not an error. This comes before any window closes, so the current
    // game stays untouched.
    if (!save) {
        engine::Log::Info("no saved " + words[1] + " game to resume");
        return true;
    }
    // As the menu's resume does.
    GameLogicMain& logic = *world_.logic;
    logic.SetSkillBagSave(save->skillList);
    UIManager::CloseAllWindows();
    UIManager::PushUI<MainUI::UI_GameView>(false);
    logic.GameStartWithSave(*save, slot->second);
    return true;
}

// open SCREEN [ARGS]: a screen as the main menu opens it.
bool PlayUiCommands::Open(const std::vector<std::string>& words, std::string& error) {
    // Missing words become empty strings: a bare `open` matches no screen and gets the usage
    // error, and `open RankView` finds the "" entry of the tab table.
    const std::string screen = words.size() > 1 ? words[1] : "";
    const std::string arg = words.size() > 2 ? words[2] : "";
    if (words.size() > 3) {
        error = "'open' takes a screen and at most one argument";
        return false;
    }
    if (screen == "RankView") {
        using Tab = void (MainUI::UI_RankView::*)();
        static const std::map<std::string, Tab> kTabs = {{"", &MainUI::UI_RankView::SetNormalRank},
                                                         {"normal", &MainUI::UI_RankView::SetNormalRank},
                                                         {"daily", &MainUI::UI_RankView::SetDailyRank},
                                                         {"zen", &MainUI::UI_RankView::SetZenRank}};
        const auto tab = kTabs.find(arg);
        if (tab == kTabs.end()) {
            error = "unknown tab " + Quoted(arg) + " (normal, daily or zen)";
            return false;
        }
        // The tab is chosen on the view just pushed; if the push gives no view, the command still
        // succeeds.
        if (auto* view = UIManager::PushUI<MainUI::UI_RankView>(true)) (view->*tab->second)();
    } else if (screen == "PackBagView" && arg.empty()) {
        UIManager::PushUI<MainUI::UI_PackBagView>(false);
    } else if (screen == "PickSkillView") {
        if (!OpenPicking(arg, error)) return false;
    } else if (screen == "SplashView" && arg.empty()) {
        // As start-up opens it: its intro and the login start, and `frames` lets them run.
        UIManager::CloseAllWindows();
        UIManager::PushUI<MainUI::UI_SplashView>(false);
        // Returns before the Settle below, which would wait for the login's requests and so run
        // frames the script means to run itself.
        return true;
    } else if (screen == "NewPlayerView" && arg.empty()) {
        // This screen, like the main menu, replaces all the others; the settings and the bag open
        // over what is there.
        UIManager::CloseAllWindows();
        UIManager::PushUI<MainUI::UI_NewPlayerView>(false);
    } else if (screen == "MainMenuView" && arg.empty()) {
        UIManager::CloseAllWindows();
        UIManager::PushUI<MainUI::UI_MainMenuView>(false);
    } else if (screen == "SettingView" && arg.empty()) {
        UIManager::PushUI<MainUI::UI_SettingView>(true);
    } else if (screen == "DebugView" && arg.empty()) {
        UIManager::PushUI<MainUI::UI_DebugView>(false);
    } else {
        error = "'open' takes RankView [normal|daily|zen], PackBagView, PickSkillView normal|zen|daily, "
                "SplashView, NewPlayerView, MainMenuView, SettingView or DebugView";
        return false;
    }
    Settle();
    return true;
}

bool PlayUiCommands::OpenPicking(const std::string& mode, std::string& error) {
    const auto found = kSlots.find(mode);
    if (found == kSlots.end()) {
        error = "'open PickSkillView' needs a mode (normal, zen or daily)";
        return false;
    }
    const Config::GameType type = found->second;
    GameLogicMain& logic = *world_.logic;
    AccountSDK& account = world_.account;
    if (type == Config::GameType::Daily) {
        // The day's level first, as the menu fetches it before the picking screen.
        auto read = std::make_shared<bool>(false);
        // Dropped first, so a failed fetch cannot leave an earlier level to be played as today's.
        logic.levelData.reset();
        // The flag is shared because the answer may come after the wait below has given up and
        // this function has returned.
        account.GetDailyLevelData([read, &logic](Config::ErrorCode, std::optional<std::vector<uint8_t>> level) {
            *read = true;
            logic.levelData = std::move(level);
        });
        // Ends at the answer, after 1200 frames, or at once without a client. The picking screen
        // then opens even if no level came.
        for (int k = 0; k < kVideoFrames && !*read && account.client; ++k) frames_(1);
    }
    auto* view = UIManager::PushUI<MainUI::UI_PickSkillView>(true);
    if (!view) return true;
    // What the menu's game start does once the items are consumed.
    view->SetInfo(
        [this, type, &logic, &account] {
            using Step = Config::EventStep;
            // Runs later, from the picking screen. `type` is copied because it is a local; `logic`
            // and `account` refer to objects of the world, which outlive this call.
            if (type == Config::GameType::Daily) {
                world_.statistics->dailyStartDay = account.curDataTime.day;
                account.GameStepEvent(Step::Game_Daily, Step::InitEnd);
            } else if (type == Config::GameType::Normal) {
                account.GameStepEvent(Step::Game_Normal, Step::InitEnd);
            }
            // Normal and daily games thus report two steps, a zen game none.
            if (type != Config::GameType::Zen) account.GameStepEvent(Step::Game_Start_Three, Step::MainMenu2);
            UIManager::CloseAllWindows();
            UIManager::PushUI<MainUI::UI_GameView>(false);
            logic.GameStart(type, false);
        },
        type == Config::GameType::Daily, type == Config::GameType::Zen);
    return true;
}

bool PlayUiCommands::Save(std::string& error) {
    if (!world_.logic->gameInProgress) {
        engine::Log::Info("no game is running: nothing is saved");
        return true;
    }
    // Through the pause menu. A save that could not be written leaves the menu up.
    if (!Shown("PauseView") && !Click("GameView/ButtonPause", error)) return false;
    // Made before the click so that it collects what the save logs, and after the pause menu
    // opened so that it holds nothing earlier.
    const engine::Log::Capture log;
    if (!Click("PauseView/ButtonSave", error)) return false;
    Settle();
    // The menu still being up is the only sign of failure here, since the click itself succeeded.
    if (Shown("PauseView")) {
        std::string why;
        // Of the lines that begin with "SaveData" the last one is reported; with none, the message
        // carries no reason.
        for (const auto& l : log.lines())
            if (l.text.rfind("SaveData", 0) == 0) why = " (" + l.text + ")";
        error = "the game could not be saved" + why;
        return false;
    }
    return true;
}

bool PlayUiCommands::Rebirth(std::string& error) {
    if (!Shown("ConformRebornView")) {
        engine::Log::Info("no rebirth is offered");
        return true;
    }
    if (!world_.adSdk) {
        // No online services, so no ad network: the tool takes the rebirth without a video.
        engine::Log::Info("no ad network: the rebirth is taken without a video");
        // The click that would close the offer is skipped, so the window is hidden by hand before
        // the game goes on.
        if (const auto it = UIManager::uiCache.find(typeid(MainUI::UI_ConformRebornView)); it != UIManager::uiCache.end())
            it->second->Hide();
        world_.logic->GameRebirth();
        return true;
    }
    // Click returns only after settling, which sits through a video that plays by itself.
    if (!Click("ConformRebornView/ButtonAd", error)) return false;
    Settle();
    // The reward window is what tells a watched video from one closed early or still waiting to be
    // closed.
    if (!Shown("GetGoodsView")) {
        engine::Log::Info("the video was not watched: no rebirth");
        return true;
    }
    return Click("GetGoodsView/ButtonOk", error);
}

bool PlayUiCommands::Abandon(std::string& error) {
    if (!world_.logic->gameInProgress) {
        engine::Log::Info("no game is running: nothing to abandon");
        return true;
    }
    if (!Shown("PauseView") && !Click("GameView/ButtonPause", error)) return false;
    // The confirmation window appears only after the first click, which settles before it returns.
    // If that click fails, the second is not tried and its error stands.
    return Click("PauseView/ButtonBack", error) && Click("ConformCancelView/ButtonOk", error);
}

// --- the command table ---

bool PlayUiCommands::Run(const std::vector<std::string>& words, const std::string& line,
                         bool& handled, std::string& error) {
    // Set first and cleared only at the end, so a known command with bad arguments still counts as
    // handled. True with `handled` false means the word is not one of these commands. `words` must
    // not be empty.
    handled = true;
    const std::string& cmd = words[0];
    // `n` leaves out the command word: `drag` asks for 3 and needs 4 words. A failed check stops
    // the && below, so the command never indexes missing words.
    const auto arity = [&](size_t n, const char* what) {
        if (words.size() == n + 1) return true;
        error = "'" + cmd + "' needs " + what;
        return false;
    };
    if (cmd == "click") return arity(1, "an element path") && Click(words[1], error);
    if (cmd == "longpress") return arity(1, "an element path") && LongPress(words[1], error);
    if (cmd == "drag") return arity(3, "an element path and a screen point") && Drag(words, error);
    if (cmd == "slide") return arity(2, "an element path and a value") && Slide(words, error);
    if (cmd == "type") {
        // A minimum, not an exact count, because the text may have several words.
        if (words.size() < 3) {
            error = "'type' needs an element path and the text";
            return false;
        }
        return Type(words, line, error);
    }
    if (cmd == "clear") return arity(1, "an element path") && Clear(words[1], error);
    if (cmd == "ui") return arity(1, "a file") && WriteState(outPath_(words[1]), error);
    // Start, Resume and Open take a varying or optional number of words or check it themselves, so
    // they skip `arity`.
    if (cmd == "start") return Start(words, error);
    if (cmd == "resume") return Resume(words, error);
    if (cmd == "open") return Open(words, error);
    if (cmd == "save") return arity(0, "no argument") && Save(error);
    if (cmd == "rebirth") return arity(0, "no argument") && Rebirth(error);
    if (cmd == "abandon") return arity(0, "no argument") && Abandon(error);
    handled = false;
    return true;
}
