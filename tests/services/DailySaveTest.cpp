// A daily game saved and resumed comes back with its level's sand as it was: every grain with
// its colour type and colour, the built-in levels' Static grains included, and nothing falls
// afterwards that had come to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "build_settings.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "game/SandLevelCtrl.h"
#include "platform/engine/TempDir.h"
#include "services/DailyLevelValue.h"
#include "services/SaveData.h"

namespace {

using G = Config::GameType;
using C = Config::ColorTYPE;

struct Grain {
    size_t cell;
    C type;
    engine::Color color;
    friend bool operator==(const Grain&, const Grain&) = default;
};

std::ostream& operator<<(std::ostream& out, const Grain& g) {
    return out << "cell " << g.cell << " type " << static_cast<int>(g.type) << " colour (" << g.color.r << ", "
               << g.color.g << ", " << g.color.b << ", " << g.color.a << ")";
}

std::vector<uint8_t> ServerLevel(const std::string& file) {
    std::ifstream in(std::string(build_settings::kAssetDir) + "/backend/daily_levels/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto level = DailyLevelValue::Decode(text.str(), error);
    EXPECT_TRUE(level.has_value()) << file << ": " << error;
    return level.value_or(std::vector<uint8_t>{});
}

struct DailyCase {
    const char* name;
    DateTime date;            // the server date of the game (UTC+8)
    const char* serverLevel;  // the backend's level of the day, or none: the built-in one
    int image;                // the built-in image the date uses (day of the year mod 3)
};

void PrintTo(const DailyCase& c, std::ostream* out) { *out << c.name; }

class DailySave : public ::testing::TestWithParam<DailyCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok()) << world.error();
        world.Step(0);
    }
    // The settled grains (not the falling group's), cell by cell.
    std::vector<Grain> Settled() const {
        std::vector<Grain> grains;
        for (size_t i = 0; i < SandGrid::cellCount; ++i)
            if (const SandBlock* g = logic.sandGrid.cell(i); g && !g->inGroup())
                grains.push_back({i, g->colorType(), g->color});
        return grains;
    }
    static size_t Statics(const std::vector<Grain>& grains) {
        return static_cast<size_t>(
            std::count_if(grains.begin(), grains.end(), [](const Grain& g) { return g.type == C::Static; }));
    }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) logic.SandTick();
    }

    enginetest::TempDir dir;
    GameWorld world{{1, dir.path(), {}}};
    GameLogicMain& logic = *world.logic;
};

TEST_P(DailySave, ResumesWithTheSameSandAndNothingFalls) {
    const DailyCase& c = GetParam();
    world.account.curDataTime = c.date;
    if (c.serverLevel) logic.levelData = ServerLevel(c.serverLevel);
    else logic.levelData.reset();
    logic.GameStart(G::Daily, false);
    Ticks(400);  // the level's loose sand comes to rest
    const std::vector<Grain> before = Settled();
    ASSERT_GT(before.size(), 1000u);
    ASSERT_EQ(logic.score, 0);  // no clear: every grain is still there
    if (!c.serverLevel) {
        EXPECT_GT(Statics(before), 0u) << "the built-in levels hold Static grains";
        const int64_t dayOfYear =
            (c.date.TotalMilliseconds() - DateTime{c.date.year, 1, 1}.TotalMilliseconds()) / DateTime::kDayMs + 1;
        EXPECT_EQ(SandLevelCtrl::LevelImageIndex(static_cast<int>(dayOfYear)), static_cast<size_t>(c.image));
    }

    ASSERT_TRUE(SaveData::SaveDataCreate(G::Daily));
    logic.GameSave();
    ASSERT_TRUE(Settled().empty());
    const std::optional<SaveData> save = SaveData::LoadSaveData(G::Daily);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->staticCells.size(), Statics(before));
    logic.GameStartWithSave(*save, G::Daily);
    EXPECT_EQ(Settled(), before);
    Ticks(100);
    EXPECT_EQ(Settled(), before);
}

// Day of the year 3, 1 and 2 of 2027 pick the images 0, 1 and 2; 14 February has a level on
// the backend.
INSTANTIATE_TEST_SUITE_P(Levels, DailySave,
                         ::testing::Values(DailyCase{"image0", {2027, 1, 3}, nullptr, 0},
                                           DailyCase{"image1", {2027, 1, 1}, nullptr, 1},
                                           DailyCase{"image2", {2027, 1, 2}, nullptr, 2},
                                           DailyCase{"leapDay", {2028, 2, 29}, nullptr, 0},
                                           DailyCase{"lastDay", {2027, 12, 31}, nullptr, 2},
                                           DailyCase{"server", {2027, 2, 14}, "02-14.json", -1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
