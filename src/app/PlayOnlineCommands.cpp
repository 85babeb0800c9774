// Each online command starts a flow the way a screen starts it (the login of start-up, the
// daily start, a leaderboard read, the picking screen's consume, a rewarded video), runs
// frames until the flow ends or stops at a dialog, and prints how it ended as one JSON line.
// Before every frame the tool waits (within a bound of real time) for the answers to the
// backend calls already sent, so a run plays the same on a slow machine as on a fast one. The
// scripted faults of the backend, the store and the ad network are set here too; the ad
// network's must come before the services connect. The file is long because each flow ends
// in its own way; each flow is one function.
//
// Sections: commands and frames; login and scripted services; daily, boards, items and the
// dump; ads.

#include "app/PlayOnlineCommands.h"

#include <chrono>
#include <limits>
#include <map>
#include <set>
#include <thread>

#include "app/ToolArgs.h"
#include "build_settings.h"
#include "online/AccountSDK.h"
#include "online/AnyThingSDK.h"
#include "online/DateTimeText.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/Service.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/store/StoreSdk.h"
#include "game/GameLogicMain.h"
#include "services/ConfigCtrl.h"
#include "services/GameRoot.h"
#include "services/StatisticsCtrl.h"
#include "ui/UIManager.h"
#include "ui/UI_GetGoodsView.h"

namespace {

using json = nlohmann::ordered_json;

constexpr long long kMaxFrames = 100000;            // about half an hour of play
constexpr auto kMaxWait = std::chrono::seconds(60);  // of real time for the backend's answers
constexpr long long kMaxFailures = 1000;
constexpr double kMaxDelay = 60;                    // seconds

const char* const kNoService =
    "needs the embedded backend service: give --data-dir DIR or --backend DIR";

}  // namespace

// --- commands and frames ---

bool PlayOnlineCommands::Run(const std::vector<std::string>& words, const std::string& line, bool& handled,
                             std::string& error) {
    // The caller must pass at least one word.
    const std::string& cmd = words[0];
    static const std::set<std::string> kCommands = {"login", "backend",   "store",   "title-data", "wait", "daily",
                                                     "inventory", "consume", "unlock", "rank", "ad", "banner", "reward"};
    // An unknown word is no error here: the result is true with `handled` false, which leaves the
    // line to the caller.
    handled = kCommands.count(cmd) > 0;
    if (!handled) return true;
    // What the ad network does at its start is scripted before the services connect.
    if (cmd == "banner") return Banner(words, error);
    // The other `ad` words fall through to NeedsService, which connects the services and would
    // make this script too late.
    if (cmd == "ad" && words.size() == 2 && words[1] == "initfail")
        return BeforeConnecting("ad initfail", [](ads::AdSdk& sdk) { sdk.ScriptInitFailure("initialisation failed"); },
                                error);
    if (!NeedsService(cmd, error)) return false;
    if (cmd == "login") {
        if (words.size() != 1) {
            error = "'login' takes no arguments";
            return false;
        }
        return Login(error);
    }
    if (cmd == "wait") {
        if (words.size() != 1) {
            error = "'wait' takes no arguments";
            return false;
        }
        AccountSDK& account = world_.account;
        // Both conditions count: an answer can have arrived while its callback still sits in the
        // main thread's queue, and the state it changes would not be up to date yet.
        if (!RunUntil([&] { return !account.Busy() && engine::MainThread::PendingCount() == 0; })) {
            error = "the backend did not answer within 60 seconds";
            return false;
        }
        return true;
    }
    if (cmd == "backend") return Backend(words, error);
    if (cmd == "store") return Store(words, error);
    if (cmd == "title-data") return TitleData(words, line, error);
    if (cmd == "daily") {
        if (words.size() != 1) {
            error = "'daily' takes no arguments";
            return false;
        }
        return Daily(error);
    }
    if (cmd == "rank") return Rank(words, error);
    if (cmd == "ad") return Ad(words, error);
    if (cmd == "reward") return Reward(words, error);
    // What is left is inventory, consume and unlock; Inventory tells them apart by the first word.
    return Inventory(words, error);
}

bool PlayOnlineCommands::NeedsService(const std::string& cmd, std::string& error) {
    // ConnectOnline does nothing once the services exist, so every command may come through here.
    // A null client afterwards means that no backend folder was given.
    world_.ConnectOnline(online_);
    if (world_.backendClient) return true;
    error = "'" + cmd + "' " + kNoService;
    return false;
}

// Holds a frame back until the backend owes no answer, so that what the frame sees does not hang
// on how fast the service happens to run. After 60 seconds of real time it gives up silently and
// the frame goes ahead.
void PlayOnlineCommands::BeforeFrame() const {
    if (!world_.backendClient) return;
    const auto end = std::chrono::steady_clock::now() + kMaxWait;
    while (world_.backendClient->AnswersAwaited() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void PlayOnlineCommands::WatchGoodsShown() {
    world_.account.onGoodsShown = [this](const std::vector<GoodsInfo>& goods) {
        ++goodsShown_;
        lastGoodsShown_ = goods;
    };
}

// A dialog alone does not prove that the flow has stopped: a request under way or a queued
// callback could still move it on. It counts as stopped when all of that is quiet.
bool PlayOnlineCommands::AtDialog() const {
    const AccountSDK& account = world_.account;
    return account.dialog && !account.Busy() && engine::MainThread::PendingCount() == 0;
}

// Checks `done` before the first frame, so a condition that already holds costs no game time.
// `done` is called again on every pass, also while waiting without a frame.
bool PlayOnlineCommands::RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kMaxWait;
    for (long long frames = 0; !done();) {
        // Two limits are needed: the frame count stops a flow that keeps running frames, the clock
        // stops a wait in which no frame runs.
        if (frames >= kMaxFrames || std::chrono::steady_clock::now() > end) return false;
        // With a request out and nothing queued, a frame would only let game time pass, so the
        // loop sleeps instead and leaves the frame count alone. An answer that takes 10 ms costs
        // at most about 50 sleeps and no frame; once its callback is queued, the next frame can
        // run it.
        if (world_.account.PendingRequests() > 0 && engine::MainThread::PendingCount() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        frame_();
        ++frames;
    }
    return true;
}

// --- login and scripted services ---

// As start-up does: initSDK, for a new player the name from the store nickname, then the game
// data. Ends when that is done, when it stops at a dialog, or when it asks to quit.
bool PlayOnlineCommands::Login(std::string& error) {
    AccountSDK& account = world_.account;
    // Kept in members: the facade holds on to its completions when the login stops.
    std::optional<int>& isNew = loginIsNew_;
    bool& named = loginNamed_;
    // Results of an earlier login are cleared first, or `finished` would hold at once and the old
    // outcome would be reported.
    isNew.reset();
    named = false;
    account.initSDK([this](int n) {
        loginIsNew_ = n;
        // Zero means a known player, who needs no name. For any other value the login is done when
        // NewPlayer succeeds; after a refused name it can end just through a dialog, a quit
        // request or the limits.
        if (n == 0) return;
        AccountSDK& a = world_.account;
        a.NewPlayer(GameRoot::NameFromNickname(a.channelName.value_or("")),
                    [this](Config::ErrorCode code, const std::optional<std::string>&) {
                        loginNamed_ = code == Config::ErrorCode::Success;
                    });
    });
    const auto finished = [&] { return (isNew && (*isNew == 0 || named)) || AtDialog() ||
                                       engine::Application::QuitRequested(); };
    if (!RunUntil(finished)) {
        error = "the login did not finish within " + std::to_string(kMaxFrames) + " frames or 60 seconds";
        return false;
    }
    // Worked out again because RunUntil also returns true for a dialog or a quit request.
    const bool done = isNew && (*isNew == 0 || named);
    if (done) {
        // Then the game data, as before the first game.
        bool read = false;
        account.GetGameData([&read](Config::ErrorCode) { read = true; });
        RunUntil([&] { return read || AtDialog(); });
    }
    json j;
    j["frame"] = frameCount_;
    if (done) {
        j["login"] = "done";
        j["isNew"] = *isNew;
    } else {
        j["login"] = engine::Application::QuitRequested() ? "quit" : "stopped";
        if (account.dialog) j["dialog"] = account.dialog->text;
    }
    PrintJsonLine(j);
    return true;
}

bool PlayOnlineCommands::Backend(const std::vector<std::string>& words, std::string& error) {
    const bool fail = words.size() >= 2 && words[1] == "fail";
    const bool delay = words.size() >= 2 && words[1] == "delay";
    // `fail` may leave out its count, `delay` needs its seconds: three or four words for the one,
    // exactly four for the other.
    if (!(fail && (words.size() == 3 || words.size() == 4)) && !(delay && words.size() == 4)) {
        error = "'backend' takes fail OPERATION [COUNT] or delay OPERATION SECONDS";
        return false;
    }
    const auto op = backend::ParseOperation(words[2]);
    if (!op) {
        error = "unknown backend operation " + Quoted(words[2]) + " (for example GetTitleData or ConsumeItem)";
        return false;
    }
    backend::TestHooks& hooks = world_.backendClient->hooks();
    if (fail) {
        // Without a count one failure is queued. The upper bound also keeps the cast to int below
        // within range.
        const auto count = words.size() == 4 ? ParseCount(words[3], kMaxFailures) : std::optional<long long>(1);
        if (!count || *count < 1) {
            error = "'backend fail' needs a count from 1 to " + std::to_string(kMaxFailures);
            return false;
        }
        hooks.FailNext(*op, static_cast<int>(*count));
        return true;
    }
    // -1 stands for unreadable and fails the range check below. It remains when stod throws, and
    // is put back when text follows the number: "2s" reads 2 but uses one of two characters.
    double seconds = -1;
    try {
        size_t used = 0;
        seconds = std::stod(words[3], &used);
        if (used != words[3].size()) seconds = -1;
    } catch (const std::exception&) {
    }
    // Written as a negated range so that "nan", which stod accepts, is refused too: every
    // comparison with it is false.
    if (!(seconds >= 0 && seconds <= kMaxDelay)) {
        error = "'backend delay' needs seconds from 0 to 60, not " + Quoted(words[3]);
        return false;
    }
    hooks.Delay(*op, seconds);
    return true;
}

// Sets up the next store step and prints nothing; the effect shows when a later command signs in.
// `cancel` and `fail` steer the sign-in, `refuse` the age check.
bool PlayOnlineCommands::Store(const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 2 || (words[1] != "cancel" && words[1] != "fail" && words[1] != "refuse")) {
        error = "'store' takes cancel, fail or refuse";
        return false;
    }
    store::StoreScript& script = world_.storeSdk->script();
    if (words[1] == "cancel") script.NextLogin(store::StoreScript::Login::Cancel);
    else if (words[1] == "fail") script.NextLogin(store::StoreScript::Login::Fail);
    else script.NextAgeCheckRefused(store::AgeCheck::kRefused);
    return true;
}

// title-data KEY VALUE: the value is the rest of the line after the key.
bool PlayOnlineCommands::TitleData(const std::vector<std::string>& words, const std::string& line, std::string& error) {
    if (words.size() < 3) {
        error = "'title-data' takes a key and a value";
        return false;
    }
    const std::string& key = words[1];
    size_t at = line.find("title-data");
    at = line.find(key, at + 10) + key.size();
    const size_t begin = line.find_first_not_of(" \t", at);
    const size_t end = line.find_last_not_of(" \t\r");
    const std::string value = line.substr(begin, end + 1 - begin);
    if (online_.backendDir.empty()) {
        error = "'title-data' writes the service's store: with --server, give --backend DIR (the server's data "
                "folder on this machine), or use `sandwell backend --data-dir DIR title-data set`";
        return false;
    }
    // The maker's hand on the service: a connection of its own, one transaction.
    std::string why;
    auto maker = backend::Service::Open(
        {online_.backendDir, world_.resources.FullPath("backend"), build_settings::kBackendTitleId, online_.wallClock},
        why);
    if (!maker) {
        error = "cannot open the backend service in " + online_.backendDir + ": " + why;
        return false;
    }
    try {
        backend::Database::Transaction tx(maker->database());
        maker->titleData().Set(key, value);
        maker->database().ResetStatements();
        tx.Commit();
    } catch (const std::exception& e) {
        error = std::string("cannot write the title data: ") + e.what();
        return false;
    }
    return true;
}

// --- daily, boards, items and the dump ---

// Waits for `done`, or for a dialog the flow stops at. False (with `error`) when neither came.
bool PlayOnlineCommands::Await(const std::function<bool()>& done, std::string& error) {
    // True does not mean that `done` holds, since a dialog ends the wait as well. Callers have to
    // look at their own result afterwards and treat an empty one as stopped.
    if (RunUntil([&] { return done() || AtDialog(); })) return true;
    error = "the backend did not answer within " + std::to_string(kMaxFrames) + " frames or 60 seconds";
    return false;
}

// How a command ended: done, or stopped at the dialog that is up.
void PlayOnlineCommands::Report(const char* cmd, bool done, json j) const {
    // The fields of the caller come first in the printed line, because ordered_json keeps the
    // order of insertion. The dialog's text is added just for a flow that did not finish.
    j["frame"] = frameCount_;
    j[cmd] = done ? "done" : "stopped";
    if (!done && world_.account.dialog) j["dialog"] = world_.account.dialog->text;
    PrintJsonLine(j);
}

// daily: the start of a daily game as the menu and the picking screen make it: the server
// date, one of today's tries, the day's level (the built-in one when the backend has none).
bool PlayOnlineCommands::Daily(std::string& error) {
    AccountSDK& account = world_.account;
    bool timed = false;
    account.GetServerTime([&](Config::ErrorCode) { timed = true; });
    if (!Await([&] { return timed; }, error)) return false;
    world_.statistics->dailyStartDay = account.curDataTime.day;
    std::optional<Config::ErrorCode> tries;
    account.StartDailyCount([&](Config::ErrorCode c) { tries = c; });
    if (!Await([&] { return tries.has_value(); }, error)) return false;
    if (tries && *tries != Config::ErrorCode::Success) {
        Report("daily", false, json{{"why", "no try left today"}});
        return true;
    }
    std::optional<Config::ErrorCode> read;
    std::optional<std::vector<uint8_t>> level;
    if (tries) {
        account.GetDailyLevelData([&](Config::ErrorCode c, std::optional<std::vector<uint8_t>> l) {
            read = c;
            level = std::move(l);
        });
        if (!Await([&] { return read.has_value(); }, error)) return false;
    }
    if (!read) {
        Report("daily", false, json::object());
        return true;
    }
    world_.logic->levelData = level;
    account.GameStartEvent({}, true, false);  // what the picking screen reports as it starts the game
    account.CountPlayTimesStart();
    world_.logic->GameStart(Config::GameType::Daily, false);
    Report("daily", true, json{{"leftCount", account.player.leftCount}, {"level", level ? "backend" : "built-in"}});
    return true;
}

// rank BOARD: one leaderboard read, printed with the player's own row marked.
bool PlayOnlineCommands::Rank(const std::vector<std::string>& words, std::string& error) {
    using Full = void (AccountSDK::*)(GetAllRankCallback);
    using Around = void (AccountSDK::*)(GetAllRankOfMineCallback);
    // Two tables, because the full boards and the boards around the player take callbacks of
    // different types and so cannot share one member pointer type.
    static const std::map<std::string, Full> kFull = {{"all", &AccountSDK::GetAllRank},
                                                      {"zen", &AccountSDK::GetZenRank},
                                                      {"daily", &AccountSDK::GetDailyRank},
                                                      {"daily5", &AccountSDK::GetDailyRankMaxFive}};
    static const std::map<std::string, Around> kAround = {{"mine-all", &AccountSDK::GetAllRankOfMine},
                                                          {"mine-zen", &AccountSDK::GetZenRankOfMine},
                                                          {"mine-daily", &AccountSDK::GetDailyRankOfMine}};
    // A wrong number of words gives the end of both tables, so it ends in the same error as an
    // unknown board.
    const auto full = words.size() == 2 ? kFull.find(words[1]) : kFull.end();
    const auto around = words.size() == 2 ? kAround.find(words[1]) : kAround.end();
    if (full == kFull.end() && around == kAround.end()) {
        error = "'rank' takes all, zen, daily, daily5, mine-all, mine-zen or mine-daily";
        return false;
    }
    AccountSDK& account = world_.account;
    std::optional<std::vector<backend::PlayerLeaderboardEntry>> rows;
    if (full != kFull.end())
        (account.*full->second)([&](Config::ErrorCode, const backend::GetLeaderboardResult* r) { rows = r->Leaderboard; });
    else
        (account.*around->second)(
            [&](Config::ErrorCode, const backend::GetLeaderboardAroundPlayerResult* r) { rows = r->Leaderboard; });
    if (!Await([&] { return rows.has_value(); }, error)) return false;
    json j{{"board", words[1]}};
    // A board without entries prints "rows" as an empty list; a read stopped by a dialog prints no
    // "rows" at all.
    if (rows) {
        j["rows"] = json::array();
        for (const auto& e : *rows)
            j["rows"].push_back(json{{"position", e.Position},
                                     {"name", e.DisplayName},
                                     {"score", e.StatValue},
                                     {"mine", e.PlayFabId == account.roleId}});
    }
    Report("rank", rows.has_value(), std::move(j));
    return true;
}

// inventory (a reload), consume ID... (as the picking screen's confirmation), unlock ID (as
// the bag's open button).
bool PlayOnlineCommands::Inventory(const std::vector<std::string>& words, std::string& error) {
    const std::string& cmd = words[0];
    std::vector<int32_t> ids;
    for (size_t i = 1; i < words.size(); ++i) {
        const auto id = ParseCount(words[i], std::numeric_limits<int32_t>::max());
        if (!id) {
            error = "'" + cmd + "' takes item ids, not " + Quoted(words[i]);
            return false;
        }
        ids.push_back(static_cast<int32_t>(*id));
    }
    if ((cmd == "inventory" && !ids.empty()) || (cmd == "unlock" && ids.size() != 1) ||
        (cmd == "consume" && (ids.empty() || ids.size() > 100))) {
        error = cmd == "inventory" ? "'inventory' takes no arguments"
                : cmd == "unlock"  ? "'unlock' takes one container id"
                                   : "'consume' takes 1 to 100 item ids";
        return false;
    }
    AccountSDK& account = world_.account;
    std::optional<Config::ErrorCode> code;
    const size_t shown = goodsShown_;
    if (cmd == "inventory") {
        account.GetCharacterInventory([&](Config::ErrorCode c) { code = c; });
    } else if (cmd == "unlock") {
        account.UnlockContainer(std::to_string(ids[0]), [&](Config::ErrorCode c) { code = c; });
    } else {
        std::vector<GoodsInfo> goods;
        for (int32_t id : ids) goods.push_back(GoodsInfo{id, 1, std::nullopt});
        account.ConsumeItemList(goods, [&](Config::ErrorCode c) { code = c; });
    }
    if (!Await([&] { return code.has_value(); }, error)) return false;
    json j = json::object();
    if (goodsShown_ > shown) {
        j["granted"] = json::array();
        for (const GoodsInfo& g : lastGoodsShown_) j["granted"].push_back(g.goodsId);
    }
    Report(cmd.c_str(), code == Config::ErrorCode::Success, std::move(j));
    return true;
}

void PlayOnlineCommands::AddToDump(json& j) const {
    const AccountSDK& account = world_.account;
    const ConfigCtrl& config = *world_.config;
    j["roleId"] = account.roleId;
    j["roleName"] = account.roleName;
    j["curDataTime"] = DateTimeText::Format(account.curDataTime, "yyyy-MM-dd HH:mm:ss.fff");
    j["openBanner"] = account.openBanner;
    j["versionCode"] = config.versionCode;
    j["versionConfig"] = config.versionConfig;
    j["DownLoadURL"] = config.DownLoadURL;
    j["addSpeed"] = ShortestDouble(config.addSpeed);
    j["beginSpeed"] = ShortestDouble(config.beginSpeed);
    j["highSpeed"] = ShortestDouble(config.highSpeed);
    j["zenSpeed"] = ShortestDouble(config.zenSpeed);
    j["maxSpeed"] = ShortestDouble(config.maxSpeed);
    j["beginToHighMatchNumer"] = config.beginToHighMatchNumer;
    j["scorePowNum"] = ShortestDouble(config.scorePowNum);
    j["matchSpeed"] = ShortestDouble(config.matchSpeed);
    j["matchSpeedTime"] = ShortestDouble(config.matchSpeedTime);
    j["sandBeginSpeed"] = ShortestDouble(config.sandBeginSpeed);
    j["sandMaxSpeed"] = ShortestDouble(config.sandMaxSpeed);
    j["enableWritePlayerEvent"] = AccountSDK::enableWritePlayerEvent;
    j["enableUpdatePlayerStatistics"] = AccountSDK::enableUpdatePlayerStatistics;
    j["package"] = json::array();
    // The package may not be there yet; the dump then keeps the empty list set above, so the key
    // is present either way.
    if (account.player.package)
        for (const auto& goods : *account.player.package)
            j["package"].push_back(json{{"id", goods->goodsId},
                                        {"count", goods->count},
                                        {"instance", goods->ItemInstanceId.value_or("")}});
    j["leftCount"] = account.player.leftCount;
    j["addCount"] = account.player.addCount;
    j["haveNewGift"] = account.player.haveNewGift;
    j["unlockZenCount"] = account.unlockZenCount;
    j["zenUnlock"] = config.zenUnlock;
    AddAdsToDump(j);
}

// --- ads ---

bool PlayOnlineCommands::BeforeConnecting(const char* cmd, std::function<void(ads::AdSdk&)> script, std::string& error) {
    if (world_.adSdk) {
        error = std::string("'") + cmd + "' must come before the first online command";
        return false;
    }
    // The earlier script is wrapped and not replaced: after `banner fail` and then `ad initfail`,
    // both run in that order when the services connect.
    auto before = std::move(world_.prepareAds);
    world_.prepareAds = [before = std::move(before), script = std::move(script)](ads::AdSdk& sdk) {
        if (before) before(sdk);
        script(sdk);
    };
    return true;
}

// banner load|fail: whether the banner's load at start finds a banner.
bool PlayOnlineCommands::Banner(const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 2 || (words[1] != "load" && words[1] != "fail")) {
        error = "'banner' takes load or fail";
        return false;
    }
    // Nothing is printed here; the choice shows in the dump once the banner has been loaded.
    const bool fills = words[1] == "load";
    return BeforeConnecting(fills ? "banner load" : "banner fail", [fills](ads::AdSdk& sdk) { sdk.ScriptBannerFill(fills); },
                            error);
}

// ad watch|close|fail CODE|noload: how the next video goes (watched to its end, closed after a
// second, failing to play with CODE) or that the next load finds none.
bool PlayOnlineCommands::Ad(const std::vector<std::string>& words, std::string& error) {
    const std::string what = words.size() >= 2 ? words[1] : "";
    // `fail` is the one word that takes a code. `initfail` with nothing behind it was dealt with
    // in Run, so here it can only be a wrong line.
    const bool fail = what == "fail" && words.size() == 3 && words[2].size() <= 16;
    if (!fail && (words.size() != 2 || (what != "watch" && what != "close" && what != "noload"))) {
        error = "'ad' takes watch, close, fail CODE (up to 16 characters), noload or initfail";
        return false;
    }
    // The ad network exists here because Run has connected the services. After the check above,
    // the last branch can only be `noload`.
    ads::AdSdk& sdk = *world_.adSdk;
    if (what == "watch") sdk.ScriptNextVideo(ads::VideoScript::WatchToEnd());
    else if (what == "close") sdk.ScriptNextVideo(ads::VideoScript::CloseAfter(1));
    else if (fail) sdk.ScriptNextVideo(ads::VideoScript::FailToPlay(words[2], "the video could not be played"));
    else sdk.ScriptNoFill();
    return true;
}

// reward ID [now]: the rewarded-video flow of a reward id as a screen starts it (or its reward
// without a video), the frames until it ends, and how it ended.
bool PlayOnlineCommands::Reward(const std::vector<std::string>& words, std::string& error) {
    const bool now = words.size() == 3 && words[2] == "now";
    if ((words.size() != 2 && !now) || words[1].empty() || words[1].size() > 16) {
        error = "'reward' takes a reward id (such as 10002) and optionally now";
        return false;
    }
    AccountSDK& account = world_.account;
    std::optional<Config::ErrorCode> code;
    const size_t shown = goodsShown_;
    if (now) account.GetAdPlacementsImt(words[1], [&](Config::ErrorCode c) { code = c; });
    else account.GetAdPlacements(words[1], [&](Config::ErrorCode c) { code = c; });
    // The player sits through the video and closes the reward screen; the flow ends with its
    // callback, or with nothing left of it.
    size_t closed = shown;
    const auto ended = [&] {
        if (code) return true;
        if (goodsShown_ > closed) {
            closed = goodsShown_;
            if (auto* view = MainUI::UIManager::Get<MainUI::UI_GetGoodsView>(); view && view->IsShowing())
                view->ButtonOk_CallBack();
            return false;
        }
        const ads::AdSdk& sdk = *world_.adSdk;
        return !sdk.video().showing() && !account.loadingShown && !account.Busy() && !account.RewardClaimPending() &&
               engine::MainThread::PendingCount() == 0;
    };
    if (!RunUntil(ended)) {
        error = "the video flow did not end within " + std::to_string(kMaxFrames) + " frames or 60 seconds";
        return false;
    }
    json j{{"id", words[1]}};
    if (goodsShown_ > shown) {
        j["granted"] = json::array();
        for (const GoodsInfo& g : lastGoodsShown_) j["granted"].push_back(g.goodsId);
    }
    Report("reward", code == Config::ErrorCode::Success, std::move(j));
    return true;
}

// Works without an ad network too: "initialised" is then false and the video and banner fields are
// left out, while the account's own fields are still written.
void PlayOnlineCommands::AddAdsToDump(json& j) const {
    const AccountSDK& account = world_.account;
    json ad;
    ad["initialised"] = world_.adSdk && world_.adSdk->initialised();
    ad["ready"] = AnyThingSDK::instance != nullptr;
    if (world_.adSdk) {
        const ads::AdSdk& sdk = *world_.adSdk;
        // The phase's number is the index, so these names have to stay in the order of the enum;
        // the banner's names below follow the same rule.
        static const char* const kPhases[] = {"hidden", "playing", "finished"};
        ad["video"] = kPhases[static_cast<int>(sdk.video().phase())];
        ad["secondsLeft"] = sdk.video().SecondsLeft();
        ad["videoLoaded"] = sdk.IsVideoReady(AnyThingSDK::mPlacementId_rewardvideo_all);
        ad["videoLoading"] = sdk.video().loading();
        ad["lastRewarded"] = sdk.video().rewarded();
        static const char* const kBanner[] = {"none", "loading", "loaded", "failed"};
        ad["banner"] = kBanner[static_cast<int>(sdk.banner().state())];
        ad["bannerShown"] = sdk.banner().shown();
    }
    // An id that is not set is written as JSON null, which keeps it apart from an empty text.
    ad["placementId"] = account.m_PlacementId ? json(*account.m_PlacementId) : json(nullptr);
    ad["rewardId"] = account.m_RewardId ? json(*account.m_RewardId) : json(nullptr);
    ad["claimPending"] = account.RewardClaimPending();
    ad["loading"] = account.loadingShown;
    j["ads"] = std::move(ad);
}
