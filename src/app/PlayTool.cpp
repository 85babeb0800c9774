// `sandwell play`: one session runs a script against the whole game built as the window builds
// it, one line at a time, and prints every event and log line as a JSON line with its frame.
// The session owns the game and the frame counter and passes each line along a chain of
// command sets: boot, then the screens' commands (PlayUiCommands), then the game's own
// (moves, frames, touches, skills, dumps, screenshots), then the online ones
// (PlayOnlineCommands); the first that knows the word runs it. The log sink, the session and
// the script reader are small classes of this file only, since nothing else uses them.
// Every input is bounded (line length, script size, numbers), so a hostile script fails with
// its line named instead of running away.
//
// Sections: log lines as JSON; the session; script lines; the command line.

#include "app/PlayTool.h"

#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/BusTap.h"
#include "app/GameWorld.h"
#include "app/PlayBoot.h"
#include "app/PlayOnlineCommands.h"
#include "app/PlayUiCommands.h"
#include "app/Screenshot.h"
#include "app/ScriptClock.h"
#include "app/ToolArgs.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/ItemSkillCtrl.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Utf8.h"
#include "platform/net/HttpClient.h"
#include "services/BockGroupJson.h"
#include "services/GameRoot.h"
#include "services/SaveData.h"

namespace {

using json = nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: sandwell play [--seed S] [--data-dir DIR] [--backend DIR] [--clock TIME] [--script FILE|-]\n"
    "                     [--server URL [--server-ca FILE]]";
constexpr const char* kHelp =
    "Runs a game headless from a script, one command a line (# starts a comment), and prints\n"
    "every event and log line as JSON. Without --script it plays the demo game.\n"
    "--clock TIME (UTC, as 2027-01-02T15:59:30Z): the run's wall clock, the embedded backend's\n"
    "time and network time's, starts at TIME and moves only by the frames the script steps.\n"
    "--server URL (http:// or https://): play against that `sandwell server` instead of the\n"
    "embedded backend (https checks the server's certificate, against --server-ca FILE if given);\n"
    "the store account stays in the data folder, and title-data writes the store of --backend DIR\n"
    "(the server's data folder, on the server's machine), if given.\n"
    "\n"
    "  start normal|zen|daily|guide   frames N (0 to 100000)   move DX (-80 to 80)\n"
    "  rotate  hold  drop  fast  normal  rebirth  abandon (these two through their dialogs)\n"
    "  touch begin|move|end X Y       skill TYPE X Y\n"
    "  save  resume normal|zen|daily  dump FILE  screenshot FILE\n"
    "Online (the embedded backend in --backend DIR, else in the data folder):\n";
constexpr float kFrame = 1.0f / 60.0f;
constexpr long long kMaxFrames = 100000;      // one command: about half an hour of play
constexpr int kMaxMove = Config::width;       // columns
constexpr size_t kMaxLine = 4096;             // bytes of one script line
constexpr size_t kMaxScript = size_t{16} << 20;

// --- log lines as JSON ---

// The game's own log texts that are not in English, with what they say: the tool's lines
// keep the game's text as it stands and add the English beside it.
const char* EnglishOf(const std::string& text) {
    static const std::map<std::string, const char*> kTexts = {
        {"存档损毁或版本不匹配", "the save is damaged or from another version"},
        {"hold 失败失败大失败", "hold failed: no room for the held group"},
        {"重复了！", "a grain went back to the pool twice"},
        {"有问题！", "a grain in play was in no cell"},
    };
    const auto it = kTexts.find(text);
    return it == kTexts.end() ? nullptr : it->second;
}

// Every log line goes out as a JSON line from the moment the session exists, before the
// game is built, so that what the start-up logs (a save a kill interrupted) is printed too.
class JsonLogSink {
public:
    explicit JsonLogSink(const long long& frame) {
        engine::Log::SetQuiet(true);
        engine::Log::SetSink([&frame](const engine::Log::Line& line) {
            json j;
            j["frame"] = frame;
            j["log"] = line.text;
            if (const char* en = EnglishOf(line.text)) j["en"] = en;
            PrintJsonLine(j);
        });
    }
    ~JsonLogSink() { engine::Log::SetSink({}); }
    JsonLogSink(const JsonLogSink&) = delete;
    JsonLogSink& operator=(const JsonLogSink&) = delete;
};


// --- the session ---

// One script run: the game, the frame counter and the printing of events and log lines.
class PlaySession {
public:
    // `outDir`: where relative dump and screenshot paths go; empty: the current folder.
    PlaySession(const GameWorldOptions& options, std::string outDir, const OnlineOptions& online = {},
                ScriptClock* clock = nullptr)
        : clock_(clock),
          world_(options),
          online_(world_, [this] { Frames(1); }, frame_, online),
          ui_(world_, [this](long long n) { Frames(n); }, [this](const std::string& p) { return OutPath(p); }),
          boot_(world_, [this](long long n) { Frames(n); }, frame_, online),
          tap_([this](ENotificationMsgType t, const Notification& n) { OnEvent(t, n); }),
          outDir_(std::move(outDir)) {}
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    bool ok() const { return world_.ok() && tableError_.empty(); }
    const std::string& error() const { return world_.ok() ? tableError_ : world_.error(); }
    // After Begin: the UI could not be loaded.
    const std::string& uiError() const { return uiError_; }
    // Every component's Start (nothing is running yet) and the item table, which says which
    // bag entry a skill uses up.
    void Begin() {
        world_.Step(0);
        GameRoot& root = *world_.root;
        root.gameDataTable.Load(
            [&root](const std::string& file, std::string& why) { return root.LoadByteBuf(file, why); },
            tableError_);
        if (tableError_.empty()) ui_.Begin(uiError_);
    }

    // Runs one script line; false with `error` set when the line is not a valid command.
    bool Run(const std::string& line, std::string& error);

private:
    void OnEvent(ENotificationMsgType type, const Notification& n);
    bool Dump(const std::string& path, std::string& error) const;
    std::string Row(int32_t y) const;

    bool Touch(const std::vector<std::string>& words, std::string& error);
    bool Skill(const std::vector<std::string>& words, std::string& error);
    void Frames(long long n) {
        for (long long k = 0; k < n; ++k) {
            online_.BeforeFrame();
            ++frame_;
            if (clock_) clock_->Advance(kFrame);
            world_.Step(kFrame);
        }
    }

    std::string OutPath(const std::string& path) const {
        return outDir_.empty() || path.empty() || path[0] == '/' ? path : outDir_ + "/" + path;
    }

    long long frame_ = 0;
    ScriptClock* clock_;  // the run's wall clock, moved by every frame; null: the machine's
    JsonLogSink sink_{frame_};
    GameWorld world_;
    PlayOnlineCommands online_;
    PlayUiCommands ui_;
    PlayBoot boot_;
    BusTap tap_;
    std::string tableError_;
    std::string uiError_;
    std::string outDir_;
};

// A whole number from -max to max, or nullopt.
std::optional<int> ParseWhole(const std::string& text, int max) {
    const bool negative = !text.empty() && text[0] == '-';
    const auto n = ParseCount(negative ? text.substr(1) : text, max);
    if (!n) return std::nullopt;
    return static_cast<int>(negative ? -*n : *n);
}

// touch begin|move|end X Y: one finger on the assumed 1080 × 2340 screen, y up from the
// bottom. The touch is seen at the input step of the frame it runs.
bool PlaySession::Touch(const std::vector<std::string>& words, std::string& error) {
    static const std::map<std::string, engine::TouchPhase> kPhases = {
        {"begin", engine::TouchPhase::Began},
        {"move", engine::TouchPhase::Moved},
        {"end", engine::TouchPhase::Ended}};
    auto phase = kPhases.find(words[1]);
    const auto x = ParseCoordinate(words[2]);
    const auto y = ParseCoordinate(words[3]);
    if (phase == kPhases.end() || !x || !y) {
        error = "'touch' needs begin, move or end and two screen coordinates from -100000 to 100000";
        return false;
    }
    // The ad network's video and banner take their touches first, as on the phone.
    const engine::Touch touch{0, phase->second, {*x, *y}};
    if (!world_.adSdk || !world_.adSdk->HandleTouch(touch, {0, 0, 1080, 2340})) world_.scene.input().Inject(touch);
    Frames(1);
    return true;
}

// skill TYPE X Y: picks the skill (a number 1 to 9 or its name), aims it at world point
// (X, Y) and applies it, using up the first bag item of that skill if there is one.
bool PlaySession::Skill(const std::vector<std::string>& words, std::string& error) {
    static const std::map<std::string, Config::SkillType> kNames = {
        {"CircleBoom", Config::SkillType::CircleBoom},
        {"HorizontalBoom", Config::SkillType::HorizontalBoom},
        {"PortraitBoom", Config::SkillType::PortraitBoom},
        {"BlockBoom", Config::SkillType::BlockBoom},
        {"ColorBoom", Config::SkillType::ColorBoom},
        {"ColorChangeYellow", Config::SkillType::ColorChangeYellow},
        {"ColorChangeGreen", Config::SkillType::ColorChangeGreen},
        {"ColorChangeRed", Config::SkillType::ColorChangeRed},
        {"ColorChangePurple", Config::SkillType::ColorChangePurple}};
    std::optional<Config::SkillType> type;
    if (auto named = kNames.find(words[1]); named != kNames.end()) type = named->second;
    else if (auto n = ParseCount(words[1]); n && *n >= 1 && *n <= 9) type = static_cast<Config::SkillType>(*n);
    const auto x = ParseCoordinate(words[2]);
    const auto y = ParseCoordinate(words[3]);
    if (!type || !x || !y) {
        error = "'skill' needs a skill (1 to 9 or a name such as CircleBoom) and a world point "
                "from -100000 to 100000";
        return false;
    }
    if (world_.logic->gameUIPause) {  // the skill slots only work in a running game
        engine::Log::Info("no game is running: the skill is not used");
        return true;
    }
    int32_t index = -1;
    const std::vector<int32_t>& bag = world_.logic->skillBag;
    for (size_t k = 0; k < bag.size() && index < 0; ++k) {
        const Item* item = world_.root->gameDataTable.TbItem.Get(bag[k]);
        if (item && static_cast<int32_t>(item->SkillType) == static_cast<int32_t>(*type))
            index = static_cast<int32_t>(k);
    }
    ItemSkillCtrl& skills = *world_.skills;
    skills.PickSkill(*type);
    skills.PickItem(*x, *y);
    skills.ApplyItem(*x, *y);
    skills.ApplySkill(index);
    world_.logic->StopAllPickColorCor();
    return true;
}

void PlaySession::OnEvent(ENotificationMsgType type, const Notification& n) {
    json j;
    j["frame"] = frame_;
    j["event"] = BusTap::Name(type);
    if (type == ENotificationMsgType::EMatch) {
        if (const auto* m = dynamic_cast<const EventMatch*>(n.param)) j["type"] = m->type;
    } else if (type == ENotificationMsgType::EScoreChange || type == ENotificationMsgType::EScoreAdd) {
        if (const auto* s = dynamic_cast<const EventScore*>(n.param)) j["score"] = s->score;
    }
    PrintJsonLine(j);
}

bool PlaySession::Run(const std::string& raw, std::string& error) {
    std::string text = raw.substr(0, raw.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    GameLogicMain& logic = *world_.logic;
    SandGroupCtrl& group = *world_.group;

    const auto arity = [&](size_t n) {
        if (words.size() == n + 1) return true;
        error = "'" + cmd + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    };
    if (cmd == "boot") return boot_.Run(words, error);
    // The screens' commands first: start, resume, save, rebirth and abandon go through them.
    bool ui = false;
    if (!ui_.Run(words, text, ui, error)) return false;
    if (ui) return true;
    const std::map<std::string, std::function<void()>> simple = {
        {"rotate", [&] { group.RotateGroup(true); }},
        {"hold", [&] { group.HoldGroup(); }},
        {"drop", [&] {
             logic.CreateMit();
             group.speed = 1000;
         }},
        {"fast", [&] { group.SetHighSpeed(); }},
        {"normal", [&] { group.SetNormalSpeed(); }},
    };
    if (auto it = simple.find(cmd); it != simple.end()) {
        if (!arity(0)) return false;
        it->second();
        return true;
    }
    if (cmd == "frames") {
        if (!arity(1)) return false;
        const auto n = ParseCount(words[1], kMaxFrames);
        if (!n) {
            error = "'frames' needs a whole number from 0 to " + std::to_string(kMaxFrames) +
                    ", not " + Quoted(words[1]);
            return false;
        }
        Frames(*n);
        return true;
    }
    if (cmd == "touch") return arity(3) && Touch(words, error);
    if (cmd == "skill") return arity(3) && Skill(words, error);
    if (cmd == "move") {
        if (!arity(1)) return false;
        const auto dx = ParseWhole(words[1], kMaxMove);
        if (!dx) {
            error = "'move' needs a whole number of columns from -" + std::to_string(kMaxMove) +
                    " to " + std::to_string(kMaxMove) + ", not " + Quoted(words[1]);
            return false;
        }
        group.GroupMoveBy({static_cast<float>(*dx), 0, 0});
        return true;
    }
    if (cmd == "screenshot") {
        if (!arity(1)) return false;
        const engine::Log::Capture log;
        if (!RenderScreenshot(world_, OutPath(words[1]))) {
            error = "cannot write the screenshot " + OutPath(words[1]) +
                    (log.lines().empty() ? std::string() : " (" + log.lines().back().text + ")");
            return false;
        }
        return true;
    }
    if (cmd == "dump") {
        if (!arity(1)) return false;
        return Dump(OutPath(words[1]), error);
    }
    bool online = false;
    if (!online_.Run(words, text, online, error)) return false;
    if (online) return true;
    error = "unknown command " + Quoted(cmd);
    return false;
}

std::string PlaySession::Row(int32_t y) const {
    std::string row(static_cast<size_t>(Config::width), '.');
    for (int32_t x = 0; x < Config::width; ++x) {
        const SandBlock* g = world_.logic->sandGrid.at(x, y);
        if (!g) continue;
        const int c = static_cast<int>(g->colorType());
        if (g->colorType() == Config::ColorTYPE::Static) row[static_cast<size_t>(x)] = '#';
        else if (g->inGroup()) row[static_cast<size_t>(x)] = static_cast<char>('a' + c);
        else row[static_cast<size_t>(x)] = static_cast<char>('0' + c);
    }
    return row;
}

bool PlaySession::Dump(const std::string& path, std::string& error) const {
    const GameLogicMain& logic = *world_.logic;
    const SandGroupCtrl& group = *world_.group;
    json j;
    j["frame"] = frame_;
    static const char* const kModeNames[] = {"normal", "daily", "zen"};
    j["gameType"] = kModeNames[static_cast<int>(logic.gameType) % 3];
    j["gameInProgress"] = logic.gameInProgress;
    j["isGuide"] = logic.isGuide;
    j["score"] = logic.score;
    j["comboTimes"] = logic.comboTimes;
    j["gamePause"] = logic.gamePause;
    j["gameUIPause"] = logic.gameUIPause;
    j["canReBirth"] = logic.canReBirth;
    j["waitCreateNew"] = logic.waitCreateNew;
    j["ColorNum"] = group.ColorNum;
    j["normalSpeed"] = group.normalSpeed;
    j["groupSpeed"] = group.speed;
    j["offx"] = group.offx;
    j["offy"] = group.offy;
    j["curGroup"] = group.curGroup ? BockGroupToJson(*group.curGroup) : json(nullptr);
    j["holdGroup"] = group.holdGroup ? BockGroupToJson(*group.holdGroup) : json(nullptr);
    j["groupQue"] = json::array();
    for (const BockGroupType& g : group.groupQue) j["groupQue"].push_back(BockGroupToJson(g));
    j["newHold"] = group.newHold;
    j["skillBag"] = logic.skillBag;
    const GameInputDeal& input = *world_.input;
    j["input"] = {{"canMove", input.canMove},
                  {"canRotate", input.canRotate},
                  {"canSpeedHigh", input.canSpeedHigh},
                  {"canSpeedMax", input.canSpeedMax}};
    online_.AddToDump(j);
    j["rows"] = json::array();
    for (int32_t y = 0; y < Config::height; ++y) j["rows"].push_back(Row(y));
    return WriteJsonFile(path, j, error);
}


// --- script lines ---

// The lines of a script: a file (a regular file of bounded size), standard input, or the demo.
class ScriptLines {
public:
    bool Open(const std::string& name, std::string& error) {
        if (name == "-") {
            in_ = &std::cin;
            return true;
        }
        std::string why;
        const auto bytes = engine::ReadFileBytes(name, kMaxScript, &why);
        if (!bytes) {
            error = "cannot read the script " + name + ": " + why;
            return false;
        }
        text_.str(std::string(bytes->begin(), bytes->end()));
        in_ = &text_;
        return true;
    }
    // The next line; false at the end. A line longer than kMaxLine sets `tooLong`.
    bool Next(std::string& line, bool& tooLong) {
        buffer_.resize(kMaxLine + 2);
        in_->getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        tooLong = in_->fail() && !in_->eof() && in_->gcount() > 0 &&
                  static_cast<size_t>(in_->gcount()) >= kMaxLine + 1;
        if (!tooLong && in_->fail() && in_->gcount() == 0) return false;
        // The count includes the line break when there was one; a NUL byte stays in the line.
        auto n = static_cast<size_t>(in_->gcount());
        if (!in_->eof() && !in_->fail() && n > 0) --n;
        line.assign(buffer_.data(), std::min(n, kMaxLine + 1));
        if (line.size() > kMaxLine) tooLong = true;
        in_->clear(in_->rdstate() & std::ios::eofbit);
        return true;
    }

private:
    std::istringstream text_;
    std::istream* in_ = nullptr;
    std::string buffer_;
};

// A folder of its own for the demo's dumps: the data folder, or a new temporary one.
std::string DemoFolder(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-demo-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// --- the command line ---

int RunPlay(const std::vector<std::string>& args) {
    const ToolArgs opts =
        ToolArgs::Parse(args, {"--seed", "--script", "--data-dir", "--backend", "--clock", "--server", "--server-ca"});
    if (opts.help) {
        std::printf("%s\n\n%s%s%s%s", kUsage, kHelp, PlayOnlineCommands::kHelp, PlayUiCommands::kHelp,
                    PlayBoot::kHelp);
        return 0;
    }
    if (!opts.error.empty()) {
        std::fprintf(stderr, "play: %s\n%s\n", opts.error.c_str(), kUsage);
        return 2;
    }
    GameWorldOptions options;
    if (auto seed = opts.Get("--seed")) {
        const auto v = ParseCount(*seed);
        if (!v) {
            std::fprintf(stderr, "play: --seed needs a whole number from 0 to %lld, not %s\n%s\n",
                         LLONG_MAX, Quoted(*seed).c_str(), kUsage);
            return 2;
        }
        options.seed = static_cast<uint64_t>(*v);
    }
    std::shared_ptr<ScriptClock> clock;
    if (auto time = opts.Get("--clock")) {
        const auto start = ScriptClock::Parse(*time);
        if (!start) {
            std::fprintf(stderr, "play: --clock needs a UTC time like 2027-01-02T15:59:30Z, not %s\n%s\n",
                         Quoted(*time).c_str(), kUsage);
            return 2;
        }
        clock = std::make_shared<ScriptClock>(*start);
    }

    std::string scriptName = opts.Get("--script").value_or("");
    const bool demo = scriptName.empty();
    if (demo) scriptName = engine::Resources().FullPath("demo.play");
    ScriptLines script;
    if (std::string error; !script.Open(scriptName, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 1;
    }
    if (scriptName == "-") scriptName = "<stdin>";

    long long noFrame = 0;
    std::string outDir;
    // The data folder is this run's alone until it ends; another program that holds it is
    // named, and nothing in the folder is touched.
    engine::DataFolderLock lock;
    {
        const JsonLogSink sink(noFrame);  // what the data folder's start-up logs is printed
        if (auto dir = opts.Get("--data-dir")) {
            std::string error;
            options.dataDir = engine::Application::ClaimDataDir(*dir, "sandwell play", lock, error);
            if (options.dataDir.empty()) {
                std::fprintf(stderr, "play: %s\n", error.c_str());
                return 1;
            }
        }
        // The demo writes its dumps into a folder of its own, never into the current one.
        if (demo) {
            outDir = DemoFolder(options.dataDir);
            if (outDir.empty()) {
                std::fprintf(stderr, "play: cannot make a folder for the demo's dumps\n");
                return 1;
            }
            engine::Log::Info("the demo writes its dumps into " + outDir);
        }
    }

    OnlineOptions online{options.dataDir, options.dataDir};
    if (auto url = opts.Get("--server")) {
        std::string why;
        if (!net::ServerUrl::Parse(*url, why)) {
            std::fprintf(stderr, "play: --server %s: %s\n%s\n", Quoted(*url).c_str(), why.c_str(), kUsage);
            return 2;
        }
        online.serverUrl = *url;
        online.serverCa = opts.Get("--server-ca").value_or("");
        online.backendDir.clear();  // the maker's commands reach the server's store only through --backend
    } else if (opts.Get("--server-ca")) {
        std::fprintf(stderr, "play: --server-ca goes with --server\n%s\n", kUsage);
        return 2;
    }
    if (auto dir = opts.Get("--backend")) {
        online.backendDir = engine::Application::ResolveDataDir(*dir);
        if (online.backendDir.empty()) {
            std::fprintf(stderr, "play: cannot use %s as the backend folder\n", dir->c_str());
            return 1;
        }
    }
    if (clock) online.wallClock = [clock] { return clock->Now(); };
    PlaySession session(options, outDir, online, clock.get());
    if (!session.ok()) {
        std::fprintf(stderr, "play: %s\n", session.error().c_str());
        return 1;
    }
    session.Begin();
    if (!session.uiError().empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "play: %s\n", session.uiError().c_str());
        return 1;
    }
    int lineNo = 0;
    std::string line;
    bool tooLong = false;
    while (script.Next(line, tooLong)) {
        ++lineNo;
        std::string error;
        if (tooLong) error = "the line is longer than " + std::to_string(kMaxLine) + " bytes";
        // Text typed into the game, names and file paths all come from the line.
        else if (!engine::IsUtf8(line)) error = "the line is not UTF-8 text";
        if (!error.empty() || !session.Run(line, error)) {
            std::fflush(stdout);
            std::fprintf(stderr, "play: %s line %d: %s\n", scriptName.c_str(), lineNo, error.c_str());
            return 1;
        }
    }
    std::fflush(stdout);
    return 0;
}
