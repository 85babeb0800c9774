#include "app/LevelTool.h"

#include <cstdio>
#include <nlohmann/json.hpp>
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
#include "services/Base64.h"
#include "services/GzipStream.h"

namespace {

constexpr const char* kUsage =
    "usage: sandwell level encode --png IMAGE --out FILE\n"
    "       sandwell level decode --in FILE --out SNAPSHOT\n"
    "       sandwell level builtin --date YYYY-MM-DD --out SNAPSHOT";
constexpr int kRowBytes = Config::width / 2;
constexpr int kMaxRows = Config::height - 1;
constexpr size_t kMaxLevelBytes = static_cast<size_t>(kRowBytes) * kMaxRows;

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
    for (const std::string& name : names) {
        if (!opts.Get(name)) {
            error = "missing option " + name;
            return std::nullopt;
        }
    }
    return opts;
}

// A world with its palette read and its game paused, ready for a level to be built.
struct LevelWorld {
    GameWorld world;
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
    if (!engine::WriteFileAtomic(path, bytes.data(), bytes.size(), engine::kSharedFile))
        return Fail(path + ": cannot write the file");
    return 0;
}

std::string HexColor(engine::Color c) {
    auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return text;
}

int Encode(const ToolArgs& opts) {
    const std::string png = *opts.Get("--png"), out = *opts.Get("--out");
    const auto image = engine::Image::LoadPng(png);
    if (!image) return Fail(png + ": not a readable PNG image");
    if (image->width() != Config::width || image->height() < 1 || image->height() > kMaxRows)
        return Fail(png + ": a daily level is " + std::to_string(Config::width) +
                    " px wide and 1 to " + std::to_string(kMaxRows) + " px high, not " +
                    std::to_string(image->width()) + " x " + std::to_string(image->height()));
    LevelWorld lw;
    if (std::string error; !lw.Ready(error)) return Fail(error);
    const auto& palette = lw.world.group->pixelPalette;

    const int h = image->height();
    std::vector<int> codes(static_cast<size_t>(Config::width * h));  // [x * h + r], r from the top
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < Config::width; ++x) {
            const engine::Color c = image->PixelFromTop(x, r);
            const auto pos = PaletteSearch(palette, c);
            if (!pos)
                return Fail(png + ": pixel (" + std::to_string(x) + ", " + std::to_string(r) +
                            ") counted from the top left is " + HexColor(c) +
                            ", not a palette colour");
            codes[static_cast<size_t>(x * h + r)] = pos->code();
        }
    }
    std::vector<uint8_t> level(static_cast<size_t>(kRowBytes * h));
    for (size_t i = 0; i < level.size(); ++i) {
        const size_t p = i / static_cast<size_t>(h), r = i % static_cast<size_t>(h);
        const int left = codes[2 * p * static_cast<size_t>(h) + r];
        const int right = codes[(2 * p + 1) * static_cast<size_t>(h) + r];
        level[i] = static_cast<uint8_t>(left * 16 + right);
    }
    const GzipStream::Result gz = GzipStream::Compress(level);
    if (!gz.ok()) return Fail(gz.error);
    nlohmann::ordered_json value;
    value["levelData"] = Base64::Encode(gz.bytes);
    const std::string text = value.dump();
    if (!engine::WriteFileAtomic(out, text.data(), text.size(), engine::kSharedFile))
        return Fail(out + ": cannot write the file");
    return 0;
}

// The level bytes of a daily level value, or a reason why there are none.
std::optional<std::vector<uint8_t>> ReadDailyValue(const std::string& text, std::string& error) {
    const auto value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (value.empty() || !value.begin()->is_string()) {
        error = "the first member of the object is not a string";
        return std::nullopt;
    }
    const auto compressed = Base64::Decode(value.begin()->get_ref<const std::string&>());
    if (!compressed) {
        error = "the first member is not Base64 text";
        return std::nullopt;
    }
    GzipStream::Result level = GzipStream::Decompress(*compressed, kMaxLevelBytes);
    if (!level.ok()) {
        error = level.error;
        return std::nullopt;
    }
    return std::move(level.bytes);
}

int Decode(const ToolArgs& opts) {
    const std::string in = *opts.Get("--in"), out = *opts.Get("--out");
    const auto bytes = engine::ReadFileBytes(in);
    if (!bytes) return Fail(in + ": cannot read the file");
    std::string error;
    const auto level = ReadDailyValue(std::string(bytes->begin(), bytes->end()), error);
    if (!level) return Fail(in + ": " + error);
    if (std::string fault = SandLevelCtrl::ServerDataFault(*level); !fault.empty())
        return Fail(in + ": " + fault);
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
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1)
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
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
    if (!date) return Usage("--date needs a calendar date YYYY-MM-DD, not '" + dateText + "'");
    LevelWorld lw;
    if (std::string error; !lw.Ready(error)) return Fail(error);
    lw.world.account.curDataTime = *date;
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
    const std::vector<std::string> rest(args.begin() + 1, args.end());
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
        return Usage("unknown subcommand '" + command + "'");
    }
    std::string error;
    const auto opts = Options(rest, names, error);
    if (!opts) return Usage(error);
    engine::Log::SetQuiet(true);
    return run(*opts);
}
