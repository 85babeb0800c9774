// The sand tick and the clear check work on whole columns of the grid's cell sets. These
// tests hold them to the plain rules, grain by grain, on random wells.
#include <random>

#include "game/SandWorld.h"

namespace {

class Equivalence : public SandWorld {
protected:
    // Random loose sand (and a little static sand) over the lower part of the well.
    void RandomWell(uint32_t seed, int rows, double density) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        for (int x = 0; x < Config::width; ++x) {
            for (int y = 0; y < rows; ++y) {
                if (u(rng) >= density) continue;
                const double r = u(rng);
                Put(x, y, r < 0.02 ? C::Static : static_cast<C>(rng() % 3));
            }
        }
    }
    // The falling rule applied grain by grain in the visit order of the tick.
    static int32_t ReferenceTick(GameLogicMain& logic) {
        int32_t maxY = 0;
        for (int32_t i = 0; i < Config::width / 2; ++i) {
            for (const int32_t x : {i, Config::width - 1 - i}) {
                for (int32_t y = 0; y < Config::height; ++y) {
                    SandBlock* g = logic.sandGrid.at(x, y);
                    if (!g) continue;
                    if (!g->inGroup()) maxY = std::max(maxY, y);
                    g->CheckUpdate();
                }
            }
        }
        return maxY;
    }
    // Colour and stacked state of every cell.
    static std::vector<int> Snapshot(const GameLogicMain& logic) {
        std::vector<int> out;
        for (int32_t x = 0; x < Config::width; ++x) {
            for (int32_t y = 0; y < Config::height; ++y) {
                const SandBlock* g = logic.sandGrid.at(x, y);
                if (!g) {
                    out.push_back(-1);
                    continue;
                }
                EXPECT_EQ(g->x, x);
                EXPECT_EQ(g->y, y);
                EXPECT_EQ(g->Position(), (engine::Vec3{float(x), float(y), 0}));
                out.push_back(static_cast<int>(g->colorType()) * 2 + (g->isStacked() ? 1 : 0));
            }
        }
        return out;
    }
};

TEST_F(Equivalence, ColumnTickMatchesTheGrainByGrainRule) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        GameWorld other;
        ASSERT_TRUE(other.ok());
        other.Step(0);
        RandomWell(seed, 200, 0.7);
        // The same well in the other world, grain for grain.
        for (int32_t x = 0; x < Config::width; ++x)
            for (int32_t y = 0; y < Config::height; ++y)
                if (const SandBlock* g = At(x, y)) {
                    const engine::Color c = g->color;
                    other.logic->CreateNewSandBlock(x, y, g->colorType(), c.r, c.g, c.b, c.a)
                        .SetInGroup(false);
                }
        // Some group grains hanging in the air, in both.
        for (int32_t x = 30; x < 34; ++x) {
            if (At(x, 230)) continue;
            Put(x, 230, C::Purple).SetInGroup(true);
            other.logic->CreateNewSandBlock(x, 230, C::Purple, 1, 1, 1, 1);
        }
        for (int tick = 0; tick < 40; ++tick) {
            logic.gamePause = other.logic->gamePause = true;  // no clears in this test
            logic.SandTick();
            const int32_t refMax = ReferenceTick(*other.logic);
            ASSERT_EQ(logic.curMaxY, static_cast<float>(refMax)) << "seed " << seed << " tick " << tick;
            ASSERT_EQ(Snapshot(logic), Snapshot(*other.logic)) << "seed " << seed << " tick " << tick;
        }
        logic.ClearStage();
    }
}

TEST_F(Equivalence, ColumnSearchFindsTheRegionsOfTheGrainSearch) {
    // Dense two-colour wells sit near the point where regions start to span the well, so
    // both outcomes occur.
    int spanning = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        for (int32_t x = 0; x < Config::width; ++x)
            for (int32_t y = 0; y < 60; ++y) Put(x, y, rng() % 100 < 62 ? C::Red : C::Green);
        logic.clearSearch.Begin();
        for (int32_t y = 0; y < 60; ++y) {
            if (logic.clearSearch.Visited(0, y)) continue;
            const bool columns = logic.clearSearch.ReachesRightWall(logic.sandGrid, y);
            const bool grains = At(0, y)->CheckMatch();
            for (SandBlock* g : logic.calcMarked) g->beCalc = false;
            logic.calcMarked.clear();
            ASSERT_EQ(columns, grains) << "seed " << seed << " row " << y;
            spanning += columns;
            if (columns) break;
        }
        logic.ClearStage();
    }
    EXPECT_GT(spanning, 5);
    EXPECT_LT(spanning, 35);
}

}  // namespace
