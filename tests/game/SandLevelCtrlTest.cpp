// Level building from images, daily level data and snapshots, and the snapshot writer.
#include <array>
#include <functional>

#include "game/PaletteSearch.h"
#include "game/SandLevelCtrl.h"
#include "game/SandWorld.h"
#include "platform/engine/Log.h"

namespace {

using Color = engine::Color;
using Bytes = std::vector<uint8_t>;

// A snapshot holds one byte per cell of the well, and 80 columns of 250 rows make 20000. Cell (x,
// y) has index x * 250 + y with y counted up from the floor, so index 250 is (1, 0).
constexpr size_t kCells = static_cast<size_t>(Config::width) * Config::height;
const Color kClear{0, 0, 0, 0};
// This grey matches no palette colour, so an image pixel of it becomes a Static grain.
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Listed in the order of the digits they stand for: month tens, month units, day tens, day units.
// On 25 December the black marker gets 1, the white 2, the red 2 and the blue 5.
const std::array<Color, 4> kMarkers = {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, Color{1, 0, 0, 1},
                                       Color{0, 0, 1, 1}};

// A non-palette colour per digit, so a stamped glyph tells which digit it was.
Color DigitColor(int v) {
    // Red rises from 0 for digit 0 to 0.9 for digit 9, while the fixed green and blue keep every
    // digit apart from the markers and from kGrey.
    return {0.1f * static_cast<float>(v), 0.25f, 0.75f, 1};
}

// Glyphs 2 px wide, 1 px high: a transparent pixel on the marker, the digit's colour after it.
engine::Image DigitStrip() {
    engine::Image strip(20, 1);
    // Digit v owns columns 2v and 2v + 1 and only the second is painted: digit 3 colours column 7.
    for (int v = 0; v < 10; ++v) strip.SetPixelFromTop(2 * v + 1, 0, DigitColor(v));
    return strip;
}

// Adds small images to the full scene, made so that the stamped digits and the chosen image can
// both be read back from the grid.
class Levels : public SandWorld {
protected:
    // Can be bound here because base class members are constructed first, so world already exists.
    SandLevelCtrl& levels = *world.levels;

    Color Pal(int code) const {
        // A code packs shade and type: the remainder by 4 is the shade, the quotient the type.
        // Code 7 is shade 3 of type 1, Green.
        return world.group->PaletteColor(code % 4, static_cast<C>(code / 4));
    }

    // A daily image: the top row holds the four markers, each followed by a palette pixel the
    // glyph covers; the bottom row tells the images apart by the palette code `tag`.
    engine::Image MarkerImage(int tag) const {
        // Nine columns are one palette pixel plus four pairs of marker and covered pixel. With two
        // rows, the top one lands on grid row 1 and the bottom one on the floor.
        engine::Image image(9, 2);
        // The first marker needs this left neighbour, whose colour it takes once its digit is
        // stamped.
        image.SetPixelFromTop(0, 0, Pal(0));
        for (int m = 0; m < 4; ++m) {
            image.SetPixelFromTop(1 + 2 * m, 0, kMarkers[static_cast<size_t>(m)]);
            image.SetPixelFromTop(2 + 2 * m, 0, Pal(1));
        }
        image.SetPixelFromTop(0, 1, Pal(tag));
        return image;
    }
    void LoadFixtureImages(engine::Image guide = engine::Image(1, 1)) {
        // The tags 5, 6 and 7 follow the image order, so the grain at (0, 0) tells which image was
        // built. A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(levels.LoadImages({MarkerImage(5), MarkerImage(6), MarkerImage(7)},
                                      DigitStrip(), std::move(guide)));
    }
    void SetDate(int year, int month, int day) {
        // CreateNewLevel takes no date argument and works from these fields, so set them before
        // calling it.
        world.account.curDataTime.year = year;
        world.account.curDataTime.month = month;
        world.account.curDataTime.day = day;
    }
    // The digits stamped on the top row of a fixture image (grid row 1).
    std::array<int, 4> StampedDigits() const {
        std::array<int, 4> digits{};
        for (int m = 0; m < 4; ++m) {
            // The ink of glyph m lies one column right of its marker, at x = 2, 4, 6 and 8.
            const SandBlock* g = At(2 + 2 * m, 1);
            // Stays -1 when the cell is empty or has no digit's colour, so a missing stamp cannot
            // pass for a 0.
            digits[static_cast<size_t>(m)] = -1;
            for (int v = 0; g && v < 10; ++v)
                if (SameColor(g->color, DigitColor(v))) digits[static_cast<size_t>(m)] = v;
        }
        return digits;
    }
};

// ---- snapshot writer ----

TEST_F(Levels, SnapshotOfAnEmptyWellIsAllEmpty) {
    // Palette codes take 0 to 15, which leaves 16 to mean a cell without a grain.
    EXPECT_EQ(logic.GetCurLevelData(), Bytes(kCells, 16));
}

// Only settled palette grains get a code. A grain still falling and a Static one both read as 16,
// just like an empty cell; Static grains have their own list, from GetStaticCells.
TEST_F(Levels, SnapshotWritesPaletteCodesAndNothingForGroupOrStaticGrains) {
    const Color c = Pal(7);
    // Taking the grain out of the group is what gets it written; the next one has the same colour
    // and is skipped.
    logic.CreateNewSandBlock(1, 0, C::Green, c.r, c.g, c.b, c.a).SetInGroup(false);
    logic.CreateNewSandBlock(2, 0, C::Green, c.r, c.g, c.b, c.a);  // still in the falling group
    Put(3, 0, C::Static);
    const Bytes data = logic.GetCurLevelData();
    ASSERT_EQ(data.size(), kCells);
    EXPECT_EQ(data[250], 7);
    EXPECT_EQ(data[500], 16);
    EXPECT_EQ(data[750], 16);
}

// ---- snapshot reader ----

TEST_F(Levels, SnapshotByteBuildsItsGrainColumnMajorFromTheFloor) {
    Bytes data(kCells, 16);
    // The first byte of column 1, so the grain must appear at (1, 0) and not further up column 0.
    data[250] = 7;
    ASSERT_TRUE(levels.CreateLevelFromSave(data));
    EXPECT_EQ(GrainCount(), 1);
    const SandBlock* g = At(1, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->colorType(), C::Green);
    EXPECT_TRUE(SameColor(g->color, world.group->PaletteColor(3, C::Green)));
    // A loaded grain has to count as settled, or the next snapshot would leave it out.
    EXPECT_FALSE(g->inGroup());
}

TEST_F(Levels, SnapshotReloadsToTheSameSand) {
    Bytes data(kCells, 16);
    // 7 and 16 share no factor, so the filled cells run through all sixteen codes, while the six
    // cells between them stay empty.
    for (size_t i = 0; i < kCells; i += 7) data[i] = static_cast<uint8_t>(i % 16);
    ASSERT_TRUE(levels.CreateLevelFromSave(data));
    EXPECT_EQ(logic.GetCurLevelData(), data);
}

TEST_F(Levels, StaticCellsComeBackWithTheirOwnColoursIntoEmptyCells) {
    const Color blue{0.25f, 0.5f, 1, 1};
    // Cells 250 and 251 lie one above the other at the foot of column 1.
    ASSERT_TRUE(levels.CreateStaticFromSave({{250, kGrey}, {251, blue}}));
    ASSERT_EQ(GrainCount(), 2);
    for (const auto& [y, color] : {std::pair{0, kGrey}, std::pair{1, blue}}) {
        const SandBlock* g = At(1, y);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->colorType(), C::Static);
        EXPECT_EQ(g->color, color);
        EXPECT_FALSE(g->inGroup());
    }
    // Writing the list gives back what was read, in ascending cell order, which is the order the
    // reader demands.
    EXPECT_EQ(logic.GetStaticCells(), (std::vector<StaticCell>{{250, kGrey}, {251, blue}}));
    // A cell holds one grain: cells already filled refuse the whole list.
    const engine::Log::Capture log;
    // Cell 9 is free, but it stays empty too because cell 251 is taken: the list is built whole or
    // not at all.
    EXPECT_FALSE(levels.CreateStaticFromSave({{9, kGrey}, {251, kGrey}}));
    EXPECT_EQ(GrainCount(), 2);
    EXPECT_TRUE(log.Contains("CreateStaticFromSave: static cell 251 already holds a grain; no level built"));
}

// ---- daily level data ----

TEST_F(Levels, DailyDataFillsRowsOneToHFromTheTop) {
    // A byte holds two neighbouring cells, so a row of 80 needs 40 bytes and 1600 bytes make 40
    // rows.
    Bytes data(1600, 0x00);
    // The high half is the left cell. 4 gives shade 0 of Green at x = 0, and B, or 11, gives shade
    // 3 of Red at x = 1.
    data[0] = 0x4B;
    ASSERT_TRUE(levels.CreateLevelFromServer(data));
    EXPECT_EQ(GrainCount(), 80 * 40);
    // Daily sand starts on row 1, so the floor row stays empty and the first byte lands on row 40.
    for (int x = 0; x < Config::width; ++x) EXPECT_EQ(At(x, 0), nullptr) << x;
    ASSERT_NE(At(0, 40), nullptr);
    ASSERT_NE(At(1, 40), nullptr);
    EXPECT_EQ(At(0, 40)->colorType(), C::Green);
    EXPECT_TRUE(SameColor(At(0, 40)->color, world.group->PaletteColor(0, C::Green)));
    EXPECT_EQ(At(1, 40)->colorType(), C::Red);
    EXPECT_TRUE(SameColor(At(1, 40)->color, world.group->PaletteColor(3, C::Red)));
    EXPECT_EQ(At(0, 39)->colorType(), C::Yellow);  // byte 1: the pair's next row down
    EXPECT_EQ(At(0, 41), nullptr);
}

// ---- images ----

TEST_F(Levels, ImagePixelsBecomeGrainsBottomRowOnTheFloor) {
    // Six pixels give three grains: the two top pixels left unset count as transparent, like the
    // one cleared below.
    engine::Image guide(3, 2);
    guide.SetPixelFromTop(0, 0, Pal(9));  // top row
    guide.SetPixelFromTop(0, 1, kClear);  // transparent: no grain
    guide.SetPixelFromTop(1, 1, Pal(2));
    guide.SetPixelFromTop(2, 1, kGrey);  // no palette colour: Static
    LoadFixtureImages(guide);
    ASSERT_TRUE(levels.CreateGuideLevel());
    EXPECT_EQ(GrainCount(), 3);
    EXPECT_EQ(At(0, 0), nullptr);
    // The top row of a two-row image ends up at y = 1, as images count rows from the top and the
    // grid from the floor.
    ASSERT_NE(At(0, 1), nullptr);
    EXPECT_EQ(At(0, 1)->colorType(), C::Red);
    EXPECT_EQ(At(1, 0)->colorType(), C::Yellow);
    EXPECT_EQ(At(2, 0)->colorType(), C::Static);
    EXPECT_TRUE(SameColor(At(2, 0)->color, kGrey));
    EXPECT_FALSE(At(2, 0)->inGroup());
}

struct DateCase {
    int month, day;
    // Month and then day, each padded to two digits: 3 March is 0, 3, 0, 3.
    std::array<int, 4> digits;
    int imageTag;  // which of the three images: its bottom-row palette code
};

// Joins the image fixture with a date parameter, so each date runs in a fresh scene.
class DailyDates : public Levels, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DailyDates, StampMonthAndDayOnTheImageOfTheDayOfYear) {
    const DateCase& c = GetParam();
    LoadFixtureImages();
    SetDate(2026, c.month, c.day);
    ASSERT_TRUE(levels.CreateNewLevel());
    // The digits show that the date was stamped, the grain at (0, 0) below that the right image
    // was chosen.
    EXPECT_EQ(StampedDigits(), c.digits);
    // The marker takes the colour of its left neighbour.
    ASSERT_NE(At(1, 1), nullptr);
    EXPECT_TRUE(SameColor(At(1, 1)->color, Pal(0)));
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_TRUE(SameColor(At(0, 0)->color, Pal(c.imageTag)));
}

// The day of the year modulo 3 picks the image. Day 62 leaves 2, the third image with tag 7; day 1
// leaves 1, tag 6; day 3 leaves 0, tag 5.
INSTANTIATE_TEST_SUITE_P(Levels, DailyDates,
                         ::testing::Values(DateCase{3, 3, {0, 3, 0, 3}, 7},    // day 62
                                           DateCase{12, 25, {1, 2, 2, 5}, 7},  // day 359
                                           DateCase{1, 1, {0, 1, 0, 1}, 6},    // day 1
                                           DateCase{1, 3, {0, 1, 0, 3}, 5}));  // day 3

// Each build must stamp a fresh copy of the loaded image. Were the digits kept in the image, its
// markers would be gone and the second date could not replace 1225.
TEST_F(Levels, StampsNeverPileUpBetweenBuilds) {
    LoadFixtureImages();
    SetDate(2026, 12, 25);
    ASSERT_TRUE(levels.CreateNewLevel());
    // Empties the well, so that the digits read below can only come from the second build.
    world.logic->sandGrid.Clear();
    SetDate(2027, 3, 30);  // day 89: the same image
    ASSERT_TRUE(levels.CreateNewLevel());
    EXPECT_EQ(StampedDigits(), (std::array<int, 4>{0, 3, 3, 0}));
}

// Loads no fixture images and so uses those the scene started with. Days 1, 2 and 3 leave the
// remainders 1, 2 and 0, which covers all three.
TEST_F(Levels, ShippedDailyImagesBuildWithStaticDigits) {
    for (int day = 1; day <= 3; ++day) {
        world.logic->sandGrid.Clear();
        SetDate(2026, 1, day);
        ASSERT_TRUE(levels.CreateNewLevel());
        int statics = 0, markers = 0;
        for (int x = 0; x < Config::width; ++x) {
            for (int y = 0; y < Config::height; ++y) {
                const SandBlock* g = At(x, y);
                if (!g) continue;
                statics += g->colorType() == C::Static;
                // Counts grains that still have a marker's colour; a stamped image must leave
                // none.
                for (const Color& m : kMarkers) markers += SameColor(g->color, m);
            }
        }
        EXPECT_GT(statics, 4 * 7) << day;  // at least the ink of four glyphs
        EXPECT_EQ(markers, 0) << day;
    }
}

// ---- refused input ----

struct Refusal {
    // Becomes the suffix of the test name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    // Gets the account as well, because the date case has to change the current day.
    std::function<bool(SandLevelCtrl&, AccountSDK&)> build;
    // Only a part of the logged line, enough to tell this refusal from the others.
    const char* logText;
};

// All cells are empty except one, so that byte alone decides whether the snapshot is accepted.
Bytes WithByte(size_t size, size_t index, uint8_t value) {
    Bytes b(size, 16);
    b[index] = value;
    return b;
}

class Refused : public SandWorld, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, LogsOneLineAndBuildsNothing) {
    // Starts after SetUp, so lines logged while the scene was starting do not count towards the
    // single one expected.
    const engine::Log::Capture log;
    EXPECT_FALSE(GetParam().build(*world.levels, world.account));
    // A refusal must leave the well untouched, with no part of the level in it.
    EXPECT_EQ(GrainCount(), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(GetParam().logText), std::string::npos)
        << log.lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Refused,
    ::testing::Values(
        Refusal{"ShortSnapshot",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // Zero is a valid code, so only the length, 20000 - 80 = 19920, can be the
                    // reason.
                    return l.CreateLevelFromSave(Bytes(kCells - 80, 0));
                },
                "20000 bytes, not 19920"},
        Refusal{"RaggedSnapshot",
                [](SandLevelCtrl& l, AccountSDK&) {
                    return l.CreateLevelFromSave(Bytes(kCells + 1, 0));
                },
                "not 20001"},
        Refusal{"SnapshotByteAbove16",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // 17 is the first value past the empty code, and it sits in the last cell, so
                    // the check has to reach the end.
                    return l.CreateLevelFromSave(WithByte(kCells, kCells - 1, 17));
                },
                "byte 19999 is 17"},
        Refusal{"StaticCellsOutOfOrder",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // Cells must rise strictly: the repeated 9 is refused, and the valid 7 before
                    // it is not built either.
                    return l.CreateStaticFromSave({{7, kGrey}, {9, kGrey}, {9, kGrey}});
                },
                "static cell 9 is out of order"},
        Refusal{"StaticCellOutsideTheWell",
                [](SandLevelCtrl& l, AccountSDK&) { return l.CreateStaticFromSave({{20000, kGrey}}); },
                "outside the well"},
        Refusal{"DailyDataWithoutRows",
                [](SandLevelCtrl& l, AccountSDK&) { return l.CreateLevelFromServer(Bytes{}); },
                "holds no rows"},
        Refusal{
            "DailyDataRaggedRow",
            [](SandLevelCtrl& l, AccountSDK&) { return l.CreateLevelFromServer(Bytes(1601, 0)); },
            "1601 bytes"},
        Refusal{"DailyDataTooHigh",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // 250 whole rows, but starting on row 1 they would reach row 250, and the well
                    // ends at 249.
                    return l.CreateLevelFromServer(Bytes(40 * 250, 0));
                },
                "250 rows"},
        Refusal{"GuideWiderThanTheWell",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // Filled directly, by column and then row, so that the size is refused by
                    // CreateGuideLevel itself and not by LoadImages.
                    l.pixelColorsDataGuide.assign(81, std::vector<Color>(1, Color{1, 1, 1, 1}));
                    return l.CreateGuideLevel();
                },
                "81 x 1"},
        Refusal{"NoCalendarDate",
                [](SandLevelCtrl& l, AccountSDK& a) {
                    // 30 February exists in no year, so the year left by the scene does not
                    // matter.
                    a.curDataTime.month = 2;
                    a.curDataTime.day = 30;
                    return l.CreateNewLevel();
                },
                "not a calendar date"},
        Refusal{"ImageTallerThanTheWell",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // One row more than the well's 250; the other images and the ten-column strip
                    // fit.
                    return l.LoadImages(
                        {engine::Image(80, 251), engine::Image(1, 1), engine::Image(1, 1)},
                        engine::Image(10, 1), engine::Image(1, 1));
                },
                "80 x 251"},
        Refusal{"DigitStripNotTenGlyphs",
                [](SandLevelCtrl& l, AccountSDK&) {
                    // Fifteen columns cannot be cut into ten glyphs of equal width.
                    return l.LoadImages(
                        {engine::Image(1, 1), engine::Image(1, 1), engine::Image(1, 1)},
                        engine::Image(15, 1), engine::Image(1, 1));
                },
                "multiple of 10"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
