// The grid, the falling rule, the tick scheduler, the group grain moves and the pool.
#include "game/SandWorld.h"
#include "platform/engine/Log.h"

namespace {

struct FallCase {
    const char* name;
    std::vector<std::pair<int, int>> blockers;  // settled grains around the tested one
    int x, y;                                   // the tested grain
    int wantX, wantY;
    bool wantStacked;
};

class FallingRule : public SandWorld, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallingRule, OneStep) {
    const FallCase& c = GetParam();
    for (auto [bx, by] : c.blockers) Put(bx, by);
    SandBlock& g = Put(c.x, c.y, C::Green);
    g.CheckUpdate();
    EXPECT_EQ(g.x, c.wantX);
    EXPECT_EQ(g.y, c.wantY);
    EXPECT_EQ(g.isStacked(), c.wantStacked);
    EXPECT_EQ(At(c.wantX, c.wantY), &g);
    if (c.wantX != c.x || c.wantY != c.y) {
        EXPECT_EQ(At(c.x, c.y), nullptr);
    }
    EXPECT_EQ(g.Position(), (engine::Vec3{float(c.wantX), float(c.wantY), 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallingRule,
    ::testing::Values(FallCase{"FloorStays", {}, 5, 0, 5, 0, true},
                      FallCase{"FallsDown", {}, 5, 9, 5, 8, false},
                      FallCase{"LeftBeforeRight", {{5, 8}}, 5, 9, 4, 8, false},
                      FallCase{"RightWhenLeftTaken", {{5, 8}, {4, 8}}, 5, 9, 6, 8, false},
                      FallCase{"Stacked", {{5, 8}, {4, 8}, {6, 8}}, 5, 9, 5, 9, true},
                      FallCase{"LeftWallOnlyRight", {{0, 8}}, 0, 9, 1, 8, false},
                      FallCase{"RightWallOnlyLeft", {{79, 8}}, 79, 9, 78, 8, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SandWorld, StaticAndGroupGrainsNeverFall) {
    SandBlock& s = Put(3, 10, C::Static);
    SandBlock& g = Put(6, 10);
    g.SetInGroup(true);
    logic.SandTick();
    EXPECT_EQ(At(3, 10), &s);
    EXPECT_EQ(At(6, 10), &g);
    EXPECT_FALSE(s.isStacked());
    EXPECT_FALSE(g.isStacked());
}

TEST_F(SandWorld, TickVisitsColumnsFromBothWallsInward) {
    // Both grains want (2, 0); column 1 is visited before column 3 and takes it.
    for (int x : {0, 1, 3, 4}) Put(x, 0);
    SandBlock& a = Put(1, 1, C::Green);
    SandBlock& b = Put(3, 1, C::Red);
    logic.SandTick();
    EXPECT_EQ(At(2, 0), &a);
    EXPECT_EQ(b.y, 1);
    EXPECT_TRUE(b.isStacked());
}

TEST_F(SandWorld, DiagonalStepIntoUnvisitedColumnStepsAgain) {
    // Column 78 is visited before 77: a grain stepping into 77 moves again in this tick;
    // one stepping into already visited column 79 waits.
    Put(78, 4, C::Static);
    SandBlock& g = Put(78, 5, C::Green);
    logic.SandTick();
    EXPECT_EQ(g.x, 77);
    EXPECT_EQ(g.y, 3);
    Put(1, 4, C::Static);
    Put(0, 4, C::Static);
    SandBlock& h = Put(1, 5, C::Red);
    logic.SandTick();
    EXPECT_EQ(h.x, 2);  // stepped right into column 2, visited after column 1 ...
    EXPECT_EQ(h.y, 3);  // ... and fell once more there
}

TEST_F(SandWorld, TickRateFollowsThePileHeight) {
    ConfigCtrl& cfg = *world.config;
    logic.SandTick();
    EXPECT_EQ(logic.curMaxY, 0);
    EXPECT_FLOAT_EQ(logic.speed, cfg.sandBeginSpeed);
    for (int y = 0; y < 80; ++y) Put(40, y, C::Green);  // visited last, top grain at row 79
    logic.SandTick();
    EXPECT_EQ(logic.curMaxY, 79);
    EXPECT_FLOAT_EQ(logic.speed, 25 + 10 * 79.0f / 160);
    for (int y = 0; y <= 170; ++y)
        if (!At(60, y)) Put(60, y, C::Purple);
    logic.SandTick();
    EXPECT_FLOAT_EQ(logic.speed, cfg.sandMaxSpeed);
}

TEST_F(SandWorld, AtMostOneTickPerFrameAndTheRestCarriesOver) {
    world.config->sandBeginSpeed = world.config->sandMaxSpeed = 32;  // a period of 1/32 s
    logic.speed = 32;
    SandBlock& g = Put(10, 100);
    const auto frame = [&](float dt) {
        engine::Time::deltaTime = dt;
        logic.UpdateSandBlock();
        return 100 - g.y;
    };
    EXPECT_EQ(frame(3.0f / 32), 1);  // three periods, one tick
    EXPECT_EQ(frame(0), 2);
    EXPECT_EQ(frame(0), 3);
    EXPECT_EQ(frame(0), 3);  // accumulator spent
    EXPECT_EQ(frame(0.5f / 32), 3);
    EXPECT_EQ(frame(0.5f / 32), 4);
}

TEST_F(SandWorld, GroupGrainRoomAndSidewaysTests) {
    SandBlock& g = Put(10, 20);
    g.SetInGroup(true);
    EXPECT_EQ(g.GetHeightOfDone(), 20);
    SandBlock& other = Put(10, 12);
    other.SetInGroup(true);  // grains of the group count as free
    EXPECT_EQ(g.GetHeightOfDone(), 20);
    Put(10, 17);
    EXPECT_EQ(g.GetHeightOfDone(), 2);

    enum Wall { kFree, kLoose, kGroup };  // what the wall cell of the row holds
    struct MoveCase {
        int x, move;
        bool ok;
        int newMove;
        Wall wall = kFree;
    };
    for (const MoveCase& c : {MoveCase{78, 3, true, 1}, MoveCase{79, 3, false, 3},
                              MoveCase{1, -3, true, -1}, MoveCase{0, -3, false, -3},
                              MoveCase{30, 3, false, 3} /* loose grain at 33 */,
                              MoveCase{30, -3, true, -3} /* group grain at 27 */,
                              // A move shortened to the wall tests the wall cell too.
                              MoveCase{78, 3, false, 1, kLoose}, MoveCase{1, -3, false, -1, kLoose},
                              MoveCase{77, 5, true, 2, kGroup}, MoveCase{2, -4, true, -2, kGroup}}) {
        SandBlock& m = Put(c.x, 50);
        m.SetInGroup(true);
        Put(33, 50);
        Put(27, 50).SetInGroup(true);
        if (c.wall != kFree) Put(c.move > 0 ? Config::width - 1 : 0, 50).SetInGroup(c.wall == kGroup);
        int32_t n = 0;
        EXPECT_EQ(m.CheckBlockMoveBy(c.move, n), c.ok) << c.x << " by " << c.move;
        EXPECT_EQ(n, c.newMove) << c.x << " by " << c.move;
        logic.ClearStage();
    }
}

TEST_F(SandWorld, BurstStartsFromTheCellTheGrainFellTo) {
    SandBlock& g = Put(20, 10);
    for (int k = 0; k < 4; ++k) logic.SandTick();
    ASSERT_EQ(g.y, 6);
    g.gotoMatch(0);
    EXPECT_FALSE(g.onCell);  // the animation moves the sprite from here on
    EXPECT_EQ(g.sprite().position, (engine::Vec3{20, 6, 0}));
    EXPECT_EQ(g.Position(), g.sprite().position);
}

TEST_F(SandWorld, OnlyGrainsDownInTheVisibleRowsAreShown) {
    SandBlock& high = Put(5, 200);
    SandBlock& low = Put(6, Config::visibleHeight);
    Frames(1);
    EXPECT_FALSE(high.sprite().visible);
    EXPECT_TRUE(low.sprite().visible);
    EXPECT_TRUE(low.beShow);
}

TEST_F(SandWorld, PulseStartsOnPickAndStopsWhenTheHighlightGoes) {
    SandBlock& g = Put(5, 5, C::Red);
    g.PickColor();
    EXPECT_EQ(g.sprite().tint, g.color * 1.4f + 0.2f);
    Frames(1);  // the grain's update starts the pulse
    EXPECT_TRUE(g.colorAni);
    EXPECT_TRUE(g.PickColorCor);
    Frames(10);
    EXPECT_NE(g.sprite().tint, g.color);
    g.ReturnPickColor();
    Frames(1);
    EXPECT_FALSE(g.colorAni);
    EXPECT_EQ(g.sprite().tint, g.color);
    Frames(40);  // the routine idles without touching the tint
    EXPECT_EQ(g.sprite().tint, g.color);
    EXPECT_TRUE(world.scene.routines().IsRunning(g.PickColorCor));
    logic.StopAllPickColorCor();
    EXPECT_FALSE(g.PickColorCor);
}

TEST_F(SandWorld, AGrainMadeAboveTheVisibleRowsShowsOnceItFallsIntoThem) {
    SandBlock& g = Put(5, Config::visibleHeight + 3);
    for (int k = 0; k < 5; ++k) {
        logic.SandTick();
        Frames(1);
        EXPECT_EQ(g.sprite().visible, g.y <= Config::visibleHeight) << "row " << g.y;
    }
    EXPECT_TRUE(g.sprite().visible);
}

TEST_F(SandWorld, AGrainParkedBeforeItShowedIsShownInItsNextLife) {
    SandBlock& high = Put(5, 200);
    high.gotoDelImmediately();
    SandBlock& again = Put(6, 5);
    ASSERT_EQ(&again, &high);
    Frames(1);
    EXPECT_TRUE(again.sprite().visible);
}

// Every way the highlight or the pulse changes is followed by the grain's next update.
TEST_F(SandWorld, ThePulseFollowsEveryChangeOfTheHighlight) {
    SandBlock& a = Put(5, 5, C::Red);
    SandBlock& b = Put(6, 5, C::Red);
    Frames(1);
    a.MarkSettledRegion(&SandBlock::bePick);  // a region fill marks the highlight itself
    Frames(1);
    EXPECT_TRUE(a.colorAni);
    EXPECT_TRUE(b.colorAni);
    Frames(10);
    a.StopPickColorCor();
    b.ReturnPickColor();
    Frames(1);
    for (SandBlock* g : {&a, &b}) {
        EXPECT_FALSE(g->colorAni);
        EXPECT_EQ(g->sprite().tint, g->color);
    }
    a.RestartColorAni();  // a pulse without a highlight stops at once
    Frames(1);
    EXPECT_FALSE(a.colorAni);
    EXPECT_EQ(a.sprite().tint, a.color);
}

TEST_F(SandWorld, PoolReusesGrainsAndReportsMisuse) {
    SandBlock& g = Put(5, 5);
    g.sprite().scale = 2;
    g.gotoDelImmediately();
    EXPECT_EQ(At(5, 5), nullptr);
    EXPECT_TRUE(g.inPool);
    {
        engine::Log::Capture log;
        world.pool->SetSandInPool(g);
        EXPECT_TRUE(log.Contains("重复了！"));
    }
    SandBlock& again = Put(7, 8, C::Purple);
    EXPECT_EQ(&again, &g);  // last in, first out
    EXPECT_EQ(again.sprite().scale, 1);
    EXPECT_FALSE(again.inPool);
    EXPECT_EQ(again.colorType(), C::Purple);
    EXPECT_EQ(again.sprite().position, (engine::Vec3{7, 8, 0}));

    // A grain in play without a cell is found and recycled.
    logic.sandGrid.Set(7, 8, nullptr);
    engine::Log::Capture log;
    world.pool->CheckSandAll();
    EXPECT_TRUE(log.Contains("有问题！"));
    EXPECT_TRUE(again.inPool);
    EXPECT_EQ(world.pool->InPlayCount(), 0u);
}

}  // namespace
