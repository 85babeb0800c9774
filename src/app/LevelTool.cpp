/*
 * Converts daily levels between a picture, the backend's title-data value and a level snapshot,
 * from the command line. RunLevel picks the subcommand, has Options check its arguments and then
 * calls Encode, Decode or Builtin. Encode needs a game world only for its palette: it turns pixels
 * into palette codes and packs them itself. Decode and Builtin have the world's level controller
 * build the well, and both end in WriteSnapshot. A mistake in the command line gives 2, a failure
 * of the work itself 1, success 0.
 */
#include "app/LevelTool.h"

#include <cstdio>
#include <string_view>
#include <optional>

#include "app/GameWorld.h"
#include "app/ToolArgs.h"
#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "game/PaletteSearch.h"
#include "game/SandGroupCtrl.h"
#include "game/SandLevelCtrl.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/DailyLevelValue.h"

namespace {

constexpr const char* kUsage =
    "usage: sandwell level encode --png IMAGE --out FILE\n"
    "       sandwell level decode --in FILE --out SNAPSHOT\n"
    "       sandwell level builtin --date YYYY-MM-DD --out SNAPSHOT";
constexpr const char* kHelp =
    "The daily-level maker's tool.\n"
    "  encode   a level picture, 80 px wide, of palette colours (fully transparent rows at\n"
    "           the top are sky and left out) to the backend's title-data value\n"
    "  decode   a title-data value to the level snapshot of the well it builds\n"
    "  builtin  the level snapshot of the built-in daily level of a date\n";
// One byte holds two neighbouring cells of a row, so a row of 80 cells takes 40 bytes.
constexpr int kRowBytes = Config::width / 2;
constexpr int kMaxRows = Config::height - 1;
constexpr size_t kMaxValueBytes = size_t{1} << 20;  // a value of a full well is about 15 KB

// For mistakes in the command line: the usage text follows the message, and the result is 2, which
// sets them apart from Fail's 1.
int Usage(const std::string& message) {
    std::fprintf(stderr, "level: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "level: %s\n", message.c_str());
    return 1;
}

// Parses the options of a subcommand; all of `names` are required.
std::optional<ToolArgs> Options(const std::vector<std::string>& args,
                                const std::vector<std::string>& names, std::string& error) {
    ToolArgs opts = ToolArgs::Parse(args, names);
    if (!opts.error.empty()) {
        error = opts.error;
        return std::nullopt;
    }
    // Help is let through before the check for missing options, so that `encode --help` works
    // without --png and --out.
    if (opts.help) return opts;
    if (const std::string missing = opts.Missing(names); !missing.empty()) {
        error = "missing option " + missing;
        return std::nullopt;
    }
    return opts;
}

// A world with its palette read and its game paused, ready for a level to be built.
struct LevelWorld {
    GameWorld world;
    // Must succeed before the world is used: it passes on an asset that failed to load, then runs
    // a first frame of 0 s, which starts the components without letting game time pass.
    bool Ready(std::string& error) {
        if (!world.ok()) {
            error = world.error();
            return false;
        }
        world.Step(0);
        return true;
    }
};

int WriteSnapshot(const GameLogicMain& logic, const std::string& path) {
    const std::vector<uint8_t> bytes = logic.GetCurLevelData();
    std::string why;
    if (!engine::WriteOutputFile(path, bytes.data(), bytes.size(), why))
        return Fail(path + ": cannot write the file: " + why);
    return 0;
}

std::string HexColor(engine::Color c) {
    // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128,
    // printed as 80.
    auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return text;
}

// Fully transparent rows at the top of a level picture: sky above the sand.
int SkyRows(const engine::Image& image) {
    // One pixel that is not fully transparent ends the sky, so a half-empty row already counts as
    // sand. A wholly transparent picture gives its full height, which leaves Encode no rows and is
    // refused there.
    int r = 0;
    for (; r < image.height(); ++r)
        for (int x = 0; x < image.width(); ++x)
            if (image.PixelFromTop(x, r).a != 0) return r;
    return r;
}

int Encode(const ToolArgs& opts) {
    // Get can be dereferenced because Options has already turned away a call that lacks any of the
    // subcommand's options.
    const std::string png = *opts.Get("--png"), out = *opts.Get("--out");
    std::string why;
    // The limit is the full height of the well, one row more than a level may have, since the sky
    // is still to be taken off; the rows of sand are checked after that.
    const auto image = engine::Image::LoadPng(png, {Config::width, Config::height}, &why);
    if (!image) return Fail(png + ": not a readable PNG image: " + why);
    if (image->width() != Config::width)
        return Fail(png + ": a daily level is " + std::to_string(Config::width) + " px wide, not " +
                    std::to_string(image->width()) + " x " + std::to_string(image->height()));
    // Every cell of a daily level's rows is a grain of palette sand: there is no empty or
    // static cell in the format. Sky above the sand is left out; anything else is refused.
    const int sky = SkyRows(*image);
    const int h = image->height() - sky;
    if (h < 1) return Fail(png + ": the picture holds no sand, every pixel is transparent");
    if (h > kMaxRows)
        return Fail(png + ": a daily level has 1 to " + std::to_string(kMaxRows) + " rows of sand, not " +
                    std::to_string(h));
    LevelWorld lw;
    if (std::string error; !lw.Ready(error)) return Fail(error);
    // A reference into the world's group, so lw has to live as long as the palette is searched.
    const auto& palette = lw.world.group->pixelPalette;

    std::vector<int> codes(static_cast<size_t>(Config::width * h));  // [x * h + r], r from the top
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < Config::width; ++x) {
            const engine::Color c = image->PixelFromTop(x, sky + r);
            const std::string where =
                png + ": pixel (" + std::to_string(x) + ", " + std::to_string(sky + r) + ") counted from the top left";
            if (c.a == 0)
                return Fail(where + " is transparent below the sky; a daily level has no empty cells");
            const auto pos = PaletteSearch(palette, c);
            if (!pos)
                return Fail(where + " is " + HexColor(c) +
                            ", not a palette colour; a daily level holds palette sand only");
            codes[static_cast<size_t>(x * h + r)] = pos->code();
        }
    }
    std::vector<uint8_t> level(static_cast<size_t>(kRowBytes * h));
    for (size_t i = 0; i < level.size(); ++i) {
        // The bytes run down one pair of columns after the other, not along the rows: p is the
        // pair, r the row from the top. With h = 3, byte 7 has p = 2 and r = 1, so it takes
        // columns 4 and 5 of row 1, at codes[13] and codes[16].
        const size_t p = i / static_cast<size_t>(h), r = i % static_cast<size_t>(h);
        const int left = codes[2 * p * static_cast<size_t>(h) + r];
        const int right = codes[(2 * p + 1) * static_cast<size_t>(h) + r];
        // The left cell goes in the high four bits, the right one in the low four: codes 3 and 9
        // make 57. The two stay separable only while every code is below 16.
        level[i] = static_cast<uint8_t>(left * 16 + right);
    }
    const std::string text = DailyLevelValue::Encode(level);
    if (text.empty()) return Fail("gzip compression failed");
    if (!engine::WriteOutputFile(out, text.data(), text.size(), why))
        return Fail(out + ": cannot write the file: " + why);
    return 0;
}

int Decode(const ToolArgs& opts) {
    const std::string in = *opts.Get("--in"), out = *opts.Get("--out");
    std::string error;
    const auto bytes = engine::ReadFileBytes(in, kMaxValueBytes, &error);
    if (!bytes) return Fail(in + ": cannot read the file: " + error);
    // The value is decoded before a world is built, so a malformed file is reported without
    // loading the game's assets.
    const auto level = DailyLevelValue::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!level) return Fail(in + ": " + error);
    LevelWorld lw;
    if (!lw.Ready(error)) return Fail(error);
    if (!lw.world.levels->CreateLevelFromServer(*level))
        return Fail(in + ": the level was refused");
    return WriteSnapshot(*lw.world.logic, out);
}

// A calendar date "YYYY-MM-DD".
std::optional<DateTime> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = ParseCount(text.substr(0, 4));
    const auto month = ParseCount(text.substr(5, 2));
    const auto day = ParseCount(text.substr(8, 2));
    // The month's range has to be settled here, because it indexes kDays below.
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1)
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // The table allows February 29 days, and the leap test takes the last one back in other years:
    // 2100-02-29 is refused, as 2100 divides by 100 but not by 400, while 2000-02-29 passes.
    if (*day > kDays[*month - 1] || (*month == 2 && *day == 29 && !leap)) return std::nullopt;
    DateTime date;
    date.year = static_cast<int>(*year);
    date.month = static_cast<int>(*month);
    date.day = static_cast<int>(*day);
    return date;
}

int Builtin(const ToolArgs& opts) {
    const std::string dateText = *opts.Get("--date"), out = *opts.Get("--out");
    const auto date = ParseDate(dateText);
    if (!date) return Usage("--date needs a calendar date YYYY-MM-DD, not " + Quoted(dateText));
    LevelWorld lw;
    if (std::string error; !lw.Ready(error)) return Fail(error);
    // CreateNewLevel takes no date; it is set on the account, which the level controller holds a
    // pointer to, and so has to be there before the call.
    lw.world.account.curDataTime = *date;
    // CreateNewLevel tells only whether it worked, so the last line logged during the call serves
    // as the reason for a failure.
    const engine::Log::Capture log;
    if (!lw.world.levels->CreateNewLevel())
        return Fail(log.lines().empty() ? "the built-in level could not be built"
                                        : log.lines().back().text);
    return WriteSnapshot(*lw.world.logic, out);
}

}  // namespace

int RunLevel(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("missing subcommand");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // The same list names the options a subcommand accepts and the ones it requires, so an
    // optional one could not be added here alone.
    std::vector<std::string> names;
    int (*run)(const ToolArgs&) = nullptr;
    if (command == "encode") {
        names = {"--png", "--out"};
        run = Encode;
    } else if (command == "decode") {
        names = {"--in", "--out"};
        run = Decode;
    } else if (command == "builtin") {
        names = {"--date", "--out"};
        run = Builtin;
    } else {
        return Usage("unknown subcommand " + Quoted(command));
    }
    std::string error;
    const auto opts = Options(rest, names, error);
    if (!opts) return Usage(error);
    if (opts->help) {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return 0;
    }
    // Keeps the game's own log lines off the console while the subcommand runs; failures still
    // reach standard error through Fail.
    engine::Log::SetQuiet(true);
    return run(*opts);
}
