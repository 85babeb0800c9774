// The game's own commands of a script and the session's frames, events and dumps; the
// screens', boot and online commands are in their own classes.
//
// Sections: the session; the game's commands; events and dumps.

#include "app/PlaySession.h"

#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Screenshot.h"
#include "app/ToolArgs.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/ItemSkillCtrl.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"
#include "services/BockGroupJson.h"
#include "services/GameRoot.h"

namespace {

using json = nlohmann::ordered_json;

// Frames() gives this same step to the script clock and to the world, so the two stay together: 60
// frames move both by about one second, however long the run really takes.
constexpr float kFrame = 1.0f / 60.0f;
constexpr long long kMaxFrames = 100000;  // one command: about half an hour of play
// One move can cross the whole grid at most, in either direction.
constexpr int kMaxMove = Config::width;   // columns

// A whole number from -max to max, or nullopt.
std::optional<int> ParseWhole(const std::string& text, int max) {
    // Takes the sign off first, so that one bound serves both directions: with max 80, "-12" is
    // parsed as "12" and negated, and "-81" fails just as "81" does. The narrowing to int loses
    // nothing, since the parsed number is bounded by an int.
    const bool negative = !text.empty() && text[0] == '-';
    const auto n = ParseCount(negative ? text.substr(1) : text, max);
    if (!n) return std::nullopt;
    return static_cast<int>(negative ? -*n : *n);
}

}  // namespace

// --- the session ---

PlaySession::PlaySession(const GameWorldOptions& options, std::string outDir, const OnlineOptions& online,
                         ScriptClock* clock)
    : clock_(clock),
      world_(options),
      online_(world_, [this] { Frames(1); }, frame_, online),
      ui_(world_, [this](long long n) { Frames(n); }, [this](const std::string& p) { return OutPath(p); }),
      boot_(world_, [this](long long n) { Frames(n); }, frame_, online),
      tap_([this](ENotificationMsgType t, const Notification& n) { OnEvent(t, n); }),
      outDir_(std::move(outDir)) {}

// A step of zero time, made directly and not through Frames(): the components start, but the frame
// counter stays at 0 and the script clock does not move.
void PlaySession::Begin() {
    world_.Step(0);
    GameRoot& root = *world_.root;
    root.gameDataTable.Load(
        [&root](const std::string& file, std::string& why) { return root.LoadByteBuf(file, why); },
        tableError_);
    if (tableError_.empty()) ui_.Begin(uiError_);
}

// The command sets got this function as a callback in the constructor, so frames they run for
// themselves are counted and timed like those of a `frames` command. Zero or a negative count runs
// nothing.
void PlaySession::Frames(long long n) {
    for (long long k = 0; k < n; ++k) {
        // The order matters. Backend answers are waited for before the step that can use them, and
        // the counter goes up before the step, so events raised during the first frame are printed
        // with frame 1. The clock moves before the step too, so code in the step reads the time of
        // its own frame.
        online_.BeforeFrame();
        ++frame_;
        if (clock_) clock_->Advance(kFrame);
        world_.Step(kFrame);
    }
}

// Absolute paths, empty paths and runs without an output folder keep the path as given; otherwise
// the folder goes in front, so "a.json" with "out" becomes "out/a.json".
std::string PlaySession::OutPath(const std::string& path) const {
    return outDir_.empty() || path.empty() || path[0] == '/' ? path : outDir_ + "/" + path;
}

// Everything from the first # is dropped, even in the middle of an argument, and without a # the
// whole line is kept. "frames 60 # one second" leaves the words "frames" and "60"; a blank or
// comment-only line leaves none and succeeds.
bool PlaySession::Run(const std::string& raw, std::string& error) {
    std::string text = raw.substr(0, raw.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    GameLogicMain& logic = *world_.logic;
    SandGroupCtrl& group = *world_.group;

    // `n` leaves out the command word itself: "move 3" has two words and passes arity(1).
    const auto arity = [&](size_t n) {
        if (words.size() == n + 1) return true;
        error = "'" + cmd + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    };
    if (cmd == "boot") return boot_.Run(words, error);
    // The screens' commands first: start, resume, save, rebirth and abandon go through them.
    bool ui = false;
    // Two answers come back: false means the line was wrong and ends it here, while true with `ui`
    // still false means the word is not a screen command and the search goes on.
    if (!ui_.Run(words, text, ui, error)) return false;
    if (ui) return true;
    // Built anew for each line because the lambdas hold references to this call's locals; a static
    // map would keep references to locals that are gone.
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
        // Checked only after the word is found, so "rotate 2" is reported as a wrong argument
        // count and not as an unknown command.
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
    // The arity check must stay in front: Touch and Skill read words[1] to words[3] without
    // looking at the size.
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
        // No frame runs here, so several moves, rotates or drops in a row all act within the same
        // frame until a command steps the session.
        group.GroupMoveBy({static_cast<float>(*dx), 0, 0});
        return true;
    }
    if (cmd == "screenshot") {
        if (!arity(1)) return false;
        // Has to be alive while the picture is rendered, because the last line it captured gives
        // the reason in the error message.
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
    // The online commands are the last set asked, so a word is unknown only once they have left
    // `online` false.
    bool online = false;
    if (!online_.Run(words, text, online, error)) return false;
    if (online) return true;
    error = "unknown command " + Quoted(cmd);
    return false;
}

// --- the game's commands ---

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
    // Must come before the touch is built, which dereferences the phase and both coordinates.
    if (phase == kPhases.end() || !x || !y) {
        error = "'touch' needs begin, move or end and two screen coordinates from -100000 to 100000";
        return false;
    }
    // The ad network's video and banner take their touches first, as on the phone.
    const engine::Touch touch{0, phase->second, {*x, *y}};
    // Without an ad network the first test already sends the touch to the scene. With one, the
    // scene gets it only when HandleTouch returns false, so one touch never reaches both.
    if (!world_.adSdk || !world_.adSdk->HandleTouch(touch, {0, 0, 1080, 2340})) world_.scene.input().Inject(touch);
    // Each touch command uses up one frame, whoever took the touch: a begin, a move and an end
    // land in three successive frames.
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
    // A name is tried first, then a number. Numbers outside 1 to 9 leave `type` empty and fail
    // below, so the cast sees only that range.
    if (auto named = kNames.find(words[1]); named != kNames.end()) type = named->second;
    else if (auto n = ParseCount(words[1]); n && *n >= 1 && *n <= 9) type = static_cast<Config::SkillType>(*n);
    const auto x = ParseCoordinate(words[2]);
    const auto y = ParseCoordinate(words[3]);
    if (!type || !x || !y) {
        error = "'skill' needs a skill (1 to 9 or a name such as CircleBoom) and a world point "
                "from -100000 to 100000";
        return false;
    }
    // Still a success, so the script goes on. The arguments were checked before this, so a
    // malformed line fails whether or not a game is running.
    if (world_.logic->gameUIPause) {  // the skill slots only work in a running game
        engine::Log::Info("no game is running: the skill is not used");
        return true;
    }
    // -1 stands for no matching bag entry, and the skill is applied all the same. The loop stops
    // at the first match: if entries 1 and 2 both have the skill, index is 1.
    int32_t index = -1;
    const std::vector<int32_t>& bag = world_.logic->skillBag;
    for (size_t k = 0; k < bag.size() && index < 0; ++k) {
        const Item* item = world_.root->gameDataTable.TbItem.Get(bag[k]);
        // The bag holds item ids, and the table gives each id's skill. The two are compared as
        // numbers, so the table's skill numbers have to agree with Config::SkillType. An id
        // missing from the table is passed over.
        if (item && static_cast<int32_t>(item->SkillType) == static_cast<int32_t>(*type))
            index = static_cast<int32_t>(k);
    }
    ItemSkillCtrl& skills = *world_.skills;
    // Picking, aiming and applying happen in one go at the same point, with no frame between them.
    skills.PickSkill(*type);
    skills.PickItem(*x, *y);
    skills.ApplyItem(*x, *y);
    skills.ApplySkill(index);
    world_.logic->StopAllPickColorCor();
    return true;
}

// --- events and dumps ---

void PlaySession::OnEvent(ENotificationMsgType type, const Notification& n) {
    json j;
    j["frame"] = frame_;
    j["event"] = BusTap::Name(type);
    // The casts give null for a missing parameter or one of another type; the event is then
    // printed without the extra field.
    if (type == ENotificationMsgType::EMatch) {
        if (const auto* m = dynamic_cast<const EventMatch*>(n.param)) j["type"] = m->type;
    } else if (type == ENotificationMsgType::EScoreChange || type == ENotificationMsgType::EScoreAdd) {
        if (const auto* s = dynamic_cast<const EventScore*>(n.param)) j["score"] = s->score;
    }
    PrintJsonLine(j);
}

// One character for each column: '.' is empty, '#' is Static, a letter is a grain still in a group
// and a digit is one that is not. A grain of color 2 shows as 'c' in a group and as '2' outside
// it.
std::string PlaySession::Row(int32_t y) const {
    std::string row(static_cast<size_t>(Config::width), '.');
    for (int32_t x = 0; x < Config::width; ++x) {
        const SandBlock* g = world_.logic->sandGrid.at(x, y);
        if (!g) continue;
        const int c = static_cast<int>(g->colorType());
        // Tested before inGroup(), so a Static grain shows as '#' even when it belongs to a group.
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
    // The remainder keeps the index inside the three names for any mode number from 0 up.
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
    // A missing group is written as null, so the key is there in every dump and two dumps can be
    // compared field by field.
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
    // Row y = 0 of the grid comes first in the array.
    for (int32_t y = 0; y < Config::height; ++y) j["rows"].push_back(Row(y));
    return WriteJsonFile(path, j, error);
}
