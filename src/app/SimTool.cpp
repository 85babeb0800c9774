/*
 * Runs the game's sand logic without a screen on a snapshot read from a file. The options and the
 * input are checked before a GameWorld is built; then the grains are placed, the logic is ticked
 * the requested number of times, and the settled cells are written in one go at the end. A tick
 * that leaves the game paused counts as a clear: its matched grains are removed, the pause is
 * lifted and a JSON line is printed. Bad options end with exit code 2, file or world errors with
 * 1.
 */
#include "app/SimTool.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/GameWorld.h"
#include "app/ToolArgs.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/EventArgs.h"
#include "services/NotificationCenter.h"
#include "services/StatisticsCtrl.h"

namespace {

// kHelp spells this size out as 20,000 and kMaxTicks as 1000000, so a change to either constant
// has to be made in that text too.
constexpr size_t kSnapshotSize = static_cast<size_t>(Config::width) * Config::height;
constexpr const char* kUsage = "usage: sandwell sim --in FILE --ticks N --out FILE";
constexpr const char* kHelp =
    "Settles a level snapshot (20,000 bytes, one a cell, column by column from the left wall,\n"
    "each column from the floor up; 0 to 15 a palette colour, 16 empty) for N sand ticks\n"
    "(0 to 1000000). Prints one JSON line a clear and a last line with the totals, and\n"
    "writes the settled snapshot to --out.\n";
constexpr long long kMaxTicks = 1'000'000;

// Remembers the points of the last clear from the score pop-up event.
struct PointsListener {
    // Keeps its value between events, so a clear's line shows its own points only when the event
    // arrives during the tick that made the clear.
    int32_t lastPoints = 0;
    void OnScoreAdd(const Notification& n) {
        // The cast gives null for a null or differently typed payload, and the points then stay as
        // they were.
        if (const auto* e = dynamic_cast<const EventScore*>(n.param)) lastPoints = e->score;
    }
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "sim: %s\n", message.c_str());
    return 1;
}

// Checks a level snapshot; an empty string when it is sound.
std::string SnapshotFault(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.size() != kSnapshotSize)
        return path + ": a level snapshot is " + std::to_string(kSnapshotSize) + " bytes, not " +
               std::to_string(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // 16 passes as empty and 17 is the first value refused. Cells run column by column, so
        // byte Config::height is column 1, row 0.
        if (bytes[i] > 16)
            return path + ": byte " + std::to_string(i) + " (column " +
                   std::to_string(i / Config::height) + ", row " +
                   std::to_string(i % Config::height) + ") is " + std::to_string(bytes[i]) +
                   "; cells are 0-15 or 16 for empty";
    }
    return {};
}

// Expects bytes that passed SnapshotFault: a longer vector would give columns past the right wall.
void PlaceGrains(GameLogicMain& logic, const SandGroupCtrl& group, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] >= 16) continue;
        // The remainder is the shade and the quotient the colour: byte 13 is shade 1 of colour 3.
        const int shade = bytes[i] % 4;
        const int color = bytes[i] / 4;
        const engine::Color c = group.PaletteColor(shade, static_cast<Config::ColorTYPE>(color));
        SandBlock& grain =
            logic.CreateNewSandBlock(static_cast<int32_t>(i / Config::height),
                                     static_cast<int32_t>(i % Config::height),
                                     static_cast<Config::ColorTYPE>(color), c.r, c.g, c.b, c.a);
        grain.SetInGroup(false);
    }
}

// A clear's region leaves the well at once, as it has by the end of the clear pause.
int32_t RemoveMatched(GameLogicMain& logic) {
    int32_t removed = 0;
    for (int32_t x = 0; x < Config::width; ++x) {
        for (int32_t y = 0; y < Config::height; ++y) {
            SandBlock* grain = logic.sandGrid.at(x, y);
            if (grain && grain->beMatch) {
                grain->gotoDelImmediately();
                ++removed;
            }
        }
    }
    // RunSim takes a set gamePause as the sign of a clear, so it has to be reset before the next
    // tick is judged.
    logic.gamePause = false;
    return removed;
}

int32_t CountGrains(const GameLogicMain& logic) {
    int32_t n = 0;
    for (int32_t x = 0; x < Config::width; ++x)
        for (int32_t y = 0; y < Config::height; ++y)
            if (logic.sandGrid.at(x, y)) ++n;
    return n;
}

}  // namespace

int RunSim(const std::vector<std::string>& args) {
    const std::vector<std::string> names = {"--in", "--ticks", "--out"};
    const ToolArgs opts = ToolArgs::Parse(args, names);
    // Help wins over missing options, but Parse stops at its first error, so a --help after an
    // unknown option is not seen.
    if (opts.help) {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return 0;
    }
    const std::string missing = opts.Missing(names);
    if (!opts.error.empty() || !missing.empty()) {
        std::fprintf(stderr, "sim: %s\n%s\n",
                     opts.error.empty() ? ("missing option " + missing).c_str() : opts.error.c_str(),
                     kUsage);
        return 2;
    }
    // Nothing is missing at this point, so the three optionals hold values and can be
    // dereferenced.
    const auto in = opts.Get("--in");
    const auto ticksText = opts.Get("--ticks");
    const auto out = opts.Get("--out");
    const auto ticks = ParseCount(*ticksText, kMaxTicks);
    if (!ticks) {
        std::fprintf(stderr, "sim: --ticks needs a whole number of ticks from 0 to %lld, not %s\n%s\n",
                     kMaxTicks, Quoted(*ticksText).c_str(), kUsage);
        return 2;
    }

    std::string why;
    const auto bytes = engine::ReadFileBytes(*in, kSnapshotSize, &why);
    if (!bytes) return Fail(*in + ": cannot read the file: " + why);
    if (std::string fault = SnapshotFault(*in, *bytes); !fault.empty()) return Fail(fault);

    engine::Log::SetQuiet(true);
    GameWorld world;
    if (!world.ok()) return Fail(world.error());
    world.Step(0);  // runs every component's Start; the game stays paused
    GameLogicMain& logic = *world.logic;
    logic.gameType = Config::GameType::Normal;
    world.statistics->GameStart(false, false, false);
    PlaceGrains(logic, *world.group, *bytes);

    PointsListener points;
    NotificationCenter& bus = NotificationCenter::Get();
    const auto listener = NotificationListener::Of<&PointsListener::OnScoreAdd>(&points);
    // The listener points at the local `points`, so it must be removed before this function
    // returns; an early return added inside the loop would have to remove it as well.
    bus.AddEventListener(ENotificationMsgType::EScoreAdd, listener);

    // Ticks are numbered from 1. With --ticks 0 the loop is skipped and the output is the level as
    // placed.
    for (long long t = 1; t <= *ticks; ++t) {
        // Read before the tick, which may change it: the line reports the combo the clear started
        // from.
        const int32_t combo = logic.comboTimes;
        logic.SandTick();
        if (!logic.gamePause) continue;
        const int32_t count = RemoveMatched(logic);
        // The burst animations never play here; drop them with their routines.
        world.scene.tweens().KillAll();
        nlohmann::ordered_json line;
        line["tick"] = t;
        line["count"] = count;
        line["points"] = points.lastPoints;
        line["combo"] = combo;
        PrintJsonLine(line);
    }
    bus.RemoveEventListener(ENotificationMsgType::EScoreAdd, listener);

    const std::vector<uint8_t> result = logic.GetCurLevelData();
    // The totals line comes after the write, so a run whose output could not be saved ends without
    // it.
    if (!engine::WriteOutputFile(*out, result.data(), result.size(), why))
        return Fail(*out + ": cannot write the file: " + why);

    nlohmann::ordered_json last;
    last["ticks"] = *ticks;
    last["grains"] = CountGrains(logic);
    last["score"] = logic.score;
    last["curMaxY"] = ShortestDouble(logic.curMaxY);
    last["speed"] = ShortestDouble(logic.speed);
    PrintJsonLine(last);
    return 0;
}
