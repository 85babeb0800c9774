/*
 * Fills the well with the starting grains of a level, taken from a guide image, a daily image with
 * the date stamped on it, packed server data or a saved game. Each builder checks its input before
 * it creates a grain, so a refusal logs its reason, returns false and leaves the well as it was.
 * The builders that need colours borrow the palette of the falling group's controller, so that
 * must be loaded first. Images must pass LoadImages before the guide or daily level is built.
 * Pixel grids are indexed by column, then by row from the top, while the well counts rows from the
 * bottom.
 */
#include "game/SandLevelCtrl.h"

#include <array>

#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "game/PaletteSearch.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "services/DailyLevelValue.h"

namespace {

// One byte for each cell of the well. The cast comes first so that the product is computed as
// size_t.
constexpr size_t kSnapshotSize = static_cast<size_t>(Config::width) * Config::height;
constexpr size_t kRowBytes = Config::width / 2;  // daily level data: two cells per byte
constexpr int kStaticType = static_cast<int>(Config::ColorTYPE::Static);

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// The month is tested before the day because DaysInMonth may only be called with a real month; the
// && chain stops before that call otherwise.
bool IsValidDate(const DateTime& d) {
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

// Counts from 1, for a date that IsValidDate accepts: 1 March of a leap year gives 1 + 31 + 29 =
// 61.
int DayOfYear(const DateTime& d) {
    int n = d.day;
    for (int m = 1; m < d.month; ++m) n += DaysInMonth(d.year, m);
    return n;
}

void Refuse(const char* caller, const std::string& fault) {
    engine::Log::Error(std::string(caller) + ": " + fault + "; no level built");
}

std::string SizeText(const engine::Image& image) {
    return std::to_string(image.width()) + " x " + std::to_string(image.height());
}

bool FitsWell(const engine::Image& image) {
    return image.width() <= Config::width && image.height() <= Config::height;
}

}  // namespace

// Takes ownership of the images only when the whole set passes; after a failure the images loaded
// earlier are still in place. The daily images are not turned into pixels here, because
// CreateNewLevel reads the one it needs at each build.
bool SandLevelCtrl::LoadImages(std::vector<engine::Image> levels, engine::Image digits,
                               engine::Image guide) {
    if (levels.size() < 3) {
        engine::Log::Error("SandLevelCtrl: three daily level images are needed, got " +
                           std::to_string(levels.size()));
        return false;
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!FitsWell(levels[i])) {
            engine::Log::Error("SandLevelCtrl: daily level image " + std::to_string(i) + " is " +
                               SizeText(levels[i]) + ", larger than the well");
            return false;
        }
    }
    if (!FitsWell(guide)) {
        engine::Log::Error("SandLevelCtrl: the guide image is " + SizeText(guide) +
                           ", larger than the well");
        return false;
    }
    // StampGlyph cuts the strip into ten glyphs of equal width, so a remainder would put the later
    // digits out of step.
    if (digits.width() <= 0 || digits.width() % 10 != 0) {
        engine::Log::Error("SandLevelCtrl: the digit strip is " + SizeText(digits) +
                           "; its width must be a multiple of 10");
        return false;
    }
    imageLevel = std::move(levels);
    imageDataNum = std::move(digits);
    imageGuide = std::move(guide);
    ReadImagePixels(imageDataNum, pixelColorsDataNum);
    ReadImagePixels(imageGuide, pixelColorsDataGuide);
    return true;
}

// Turns the image over, since it is read from the bottom and the grid is stored from the top: with
// h = 4, image row 0 lands in grid row 3.
void SandLevelCtrl::ReadImagePixels(const engine::Image& image, PixelGrid& pixels) {
    const int h = image.height();
    pixels.assign(static_cast<size_t>(image.width()),
                  std::vector<engine::Color>(static_cast<size_t>(h)));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < h; ++y)
            pixels[static_cast<size_t>(x)][static_cast<size_t>(h - 1 - y)] =
                image.PixelFromBottom(x, y);
}

// ---- input checks ----

std::string SandLevelCtrl::SnapshotFault(const std::vector<uint8_t>& levelData) {
    // Returns the first fault found, or an empty string when the snapshot can be used. Codes up to
    // 15 split into a shade and a colour of 0 to 3 each, which is the part of the palette that
    // Palette checks.
    if (levelData.size() != kSnapshotSize)
        return "a level snapshot is " + std::to_string(kSnapshotSize) + " bytes, not " +
               std::to_string(levelData.size());
    for (size_t i = 0; i < levelData.size(); ++i) {
        if (levelData[i] > 16)
            return "snapshot byte " + std::to_string(i) + " is " + std::to_string(levelData[i]) +
                   "; cells are 0 to 15, or 16 for none";
    }
    return {};
}

std::string SandLevelCtrl::StaticCellsFault(const std::vector<StaticCell>& cells) const {
    // Starting at -1 lets cell 0 pass and refuses negative cells. As each cell must be greater
    // than the one before, the same comparison also refuses duplicates.
    int64_t previous = -1;
    for (const StaticCell& c : cells) {
        if (c.cell <= previous || c.cell >= static_cast<int64_t>(kSnapshotSize))
            return "static cell " + std::to_string(c.cell) + " is out of order or outside the well";
        previous = c.cell;
        // Cells are numbered column by column, as in SandGrid::Index. The range test above has to
        // come first because SandGrid::at does not check its bounds.
        const auto x = static_cast<int32_t>(c.cell / Config::height);
        const auto y = static_cast<int32_t>(c.cell % Config::height);
        if (logic->sandGrid.at(x, y))
            return "static cell " + std::to_string(c.cell) + " already holds a grain";
    }
    return {};
}

// Returns null, after logging under the caller's name, unless there are at least four shades with
// four colours each; the builders index that 4 x 4 part without further checks. The pointer leads
// into SandGroupCtrl's own pixelPalette, which its Start fills, so use it at once and don't keep
// it.
const std::vector<std::vector<engine::Color>>* SandLevelCtrl::Palette(const char* caller) const {
    const auto* palette =
        logic && logic->sandGroupCtrl ? &logic->sandGroupCtrl->pixelPalette : nullptr;
    bool full = palette && palette->size() >= 4;
    for (size_t s = 0; full && s < 4; ++s) full = (*palette)[s].size() >= 4;
    if (!full) {
        Refuse(caller, "the grain palette is not loaded");
        return nullptr;
    }
    return palette;
}

// ---- builders ----

bool SandLevelCtrl::CreateGuideLevel() {
    return GrainsFromPixels(pixelColorsDataGuide, "CreateGuideLevel");
}

bool SandLevelCtrl::CreateNewLevel() {
    const char* caller = "CreateNewLevel";
    if (!accountSdk) {
        Refuse(caller, "no account to take the date from");
        return false;
    }
    // One copy serves the check, the choice of image and the stamped digits, so all three work on
    // the same date.
    const DateTime date = accountSdk->curDataTime;
    if (!IsValidDate(date)) {
        Refuse(caller, "the current date " + std::to_string(date.year) + "-" +
                           std::to_string(date.month) + "-" + std::to_string(date.day) +
                           " is not a calendar date");
        return false;
    }
    const size_t index = LevelImageIndex(DayOfYear(date));
    if (index >= imageLevel.size()) {
        Refuse(caller, "daily level image " + std::to_string(index) + " is not loaded");
        return false;
    }
    // StampGlyph reads the strip's first column without a test and relies on this one.
    if (pixelColorsDataNum.empty()) {
        Refuse(caller, "the digit strip is not loaded");
        return false;
    }
    ReadImagePixels(imageLevel[index], pixelColors);  // fresh each time: stamps never pile up
    StampDigits(date.month, date.day);
    return GrainsFromPixels(pixelColors, caller);
}

bool SandLevelCtrl::CreateLevelFromServer(const std::vector<uint8_t>& levelData) {
    const char* caller = "CreateLevelFromServer";
    if (const std::string fault = DailyLevelValue::LevelDataFault(levelData); !fault.empty()) {
        Refuse(caller, fault);
        return false;
    }
    const auto* palette = Palette(caller);
    if (!palette) return false;
    const size_t h = levelData.size() / kRowBytes;
    PixelGrid grid(Config::width, std::vector<engine::Color>(h));
    // A code is 4 * colour + shade: code 9 is shade 1 of colour 2.
    auto colorOf = [palette](int code) {
        return (*palette)[static_cast<size_t>(code % 4)][static_cast<size_t>(code / 4)];
    };
    for (size_t i = 0; i < levelData.size(); ++i) {
        // Bytes run down a pair of columns before the next pair starts. With h = 100, byte 250 has
        // p = 2 and r = 50, so it fills row 50 of columns 4 and 5. The high half of the byte is
        // the left cell: 147 is 9 * 16 + 3, code 9 on the left and code 3 on the right.
        const size_t p = i / h, r = i % h;
        grid[2 * p][r] = colorOf(levelData[i] / 16);
        grid[2 * p + 1][r] = colorOf(levelData[i] % 16);
    }
    for (size_t x = 0; x < grid.size(); ++x) {
        for (size_t r = 0; r < h; ++r) {
            const auto pos = PaletteSearch(*palette, grid[x][r]);
            AddGrain(static_cast<int32_t>(x), static_cast<int32_t>(h - r),
                     pos ? pos->color : kStaticType, grid[x][r]);
        }
    }
    return true;
}

bool SandLevelCtrl::CreateLevelFromSave(const std::vector<uint8_t>& levelData) {
    const char* caller = "CreateLevelFromSave";
    if (const std::string fault = SnapshotFault(levelData); !fault.empty()) {
        Refuse(caller, fault);
        return false;
    }
    const auto* palette = Palette(caller);
    if (!palette) return false;
    const size_t h = levelData.size() / Config::width;
    for (size_t i = 0; i < levelData.size(); ++i) {
        const int code = levelData[i];
        // This must stay ahead of the palette lookup: 16 / 4 = 4 would index past the four colours
        // that Palette has checked.
        if (code == 16) continue;  // no grain: a colour of all zeros matches no palette entry
        const engine::Color c =
            (*palette)[static_cast<size_t>(code % 4)][static_cast<size_t>(code / 4)];
        if (const auto pos = PaletteSearch(*palette, c))
            AddGrain(static_cast<int32_t>(i / h), static_cast<int32_t>(i % h), pos->color, c);
    }
    return true;
}

// Adds Static grains in their saved colours to whatever the well already holds. A cell that is
// taken refuses the whole list, so other grains must be in place before this runs if the check is
// to cover them.
bool SandLevelCtrl::CreateStaticFromSave(const std::vector<StaticCell>& cells) {
    if (const std::string fault = StaticCellsFault(cells); !fault.empty()) {
        Refuse("CreateStaticFromSave", fault);
        return false;
    }
    for (const StaticCell& c : cells)
        AddGrain(c.cell / Config::height, c.cell % Config::height, kStaticType, c.color);
    return true;
}

// ---- helpers ----

void SandLevelCtrl::StampDigits(int month, int day) {
    static constexpr std::array<engine::Color, 4> kMarkers = {
        engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 1}, engine::Color{1, 0, 0, 1},
        engine::Color{0, 0, 1, 1}};
    const std::array<int, 4> digits = {month / 10, month % 10, day / 10, day % 10};
    const int w = static_cast<int>(pixelColors.size());
    const int h = w > 0 ? static_cast<int>(pixelColors[0].size()) : 0;
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            engine::Color& pixel = pixelColors[static_cast<size_t>(x)][static_cast<size_t>(r)];
            for (size_t m = 0; m < kMarkers.size(); ++m) {
                if (!SameColor(pixel, kMarkers[m])) continue;
                // The marker takes its left neighbour's colour; a marker on the wall has none.
                pixel = x > 0 ? pixelColors[static_cast<size_t>(x - 1)][static_cast<size_t>(r)]
                              : engine::Color{0, 0, 0, 0};
                // Stamped after the marker is recoloured, as the glyph's first pixel falls on the
                // same cell and would otherwise be overwritten.
                StampGlyph(x, r, digits[m]);
                // The pixel may now hold a glyph colour, which must not be compared with the
                // remaining markers.
                break;
            }
        }
    }
}

void SandLevelCtrl::StampGlyph(int x, int r, int digit) {
    const int stripWidth = static_cast<int>(pixelColorsDataNum.size());
    const int glyphWidth = stripWidth / 10;
    const int glyphHeight = static_cast<int>(pixelColorsDataNum[0].size());
    const int w = static_cast<int>(pixelColors.size());
    const int h = static_cast<int>(pixelColors[0].size());
    for (int dy = 0; dy < glyphHeight; ++dy) {
        for (int dx = 0; dx < glyphWidth; ++dx) {
            // A glyph too close to the image's edge is cut off there.
            if (x + dx >= w || r + dy >= h) continue;
            // The glyph for a digit starts at that many tenths of the strip: in a strip 50 wide,
            // digit 3 covers columns 15 to 19.
            const engine::Color c =
                pixelColorsDataNum[static_cast<size_t>(dx + stripWidth * digit / 10)]
                                  [static_cast<size_t>(dy)];
            // Transparent strip pixels let the level image show through around the digit.
            if (c.a == 0) continue;
            pixelColors[static_cast<size_t>(x + dx)][static_cast<size_t>(r + dy)] = c;
        }
    }
}

bool SandLevelCtrl::GrainsFromPixels(const PixelGrid& pixels, const char* caller) {
    const size_t w = pixels.size();
    const size_t h = w > 0 ? pixels[0].size() : 0;
    if (w > static_cast<size_t>(Config::width) || h > static_cast<size_t>(Config::height)) {
        Refuse(caller, "the level image is " + std::to_string(w) + " x " + std::to_string(h) +
                           ", larger than the well");
        return false;
    }
    const auto* palette = Palette(caller);
    if (!palette) return false;
    for (size_t x = 0; x < w; ++x) {
        for (size_t r = 0; r < h; ++r) {
            const engine::Color c = pixels[x][r];
            // A fully transparent pixel leaves its cell empty. Other pixels become grains, Static
            // ones when their colour is not found in the palette.
            if (c.a == 0) continue;
            const auto pos = PaletteSearch(*palette, c);
            // The image's bottom row, r = h - 1, goes to y = 0, so an image smaller than the well
            // rests on the floor against the left wall.
            AddGrain(static_cast<int32_t>(x), static_cast<int32_t>(h - 1 - r),
                     pos ? pos->color : kStaticType, c);
        }
    }
    return true;
}

void SandLevelCtrl::AddGrain(int32_t x, int32_t y, int type, engine::Color c) {
    SandBlock& grain =
        logic->CreateNewSandBlock(x, y, static_cast<Config::ColorTYPE>(type), c.r, c.g, c.b, c.a);
    // A new grain counts as part of the falling group until told otherwise; BuildGroup relies on
    // that. Level grains have to drop the mark, or the group's turn and hold tests would treat
    // their cells as free.
    grain.SetInGroup(false);
}
