// The falling group: building, falling, landing, moves, turns and hold.
#include <functional>

#include "game/SandWorld.h"

namespace {

using G = Config::GroupTYPE;

// Drives the falling group by hand in an otherwise still well. Build plants a chosen shape, Fall
// runs a single update with a set frame time, and Grains and LowestRow read the result back from
// the group's box. Because Fall bypasses the frame loop, loose sand stays where it was put and a
// landed group can be inspected exactly where it stopped. Tests that need bursts, pauses or timers
// to run call Frames instead.
class Group : public SandWorld {
protected:
    void SetUp() override {
        SandWorld::SetUp();
        logic.gameType = Config::GameType::Normal;
        group.Reset();
    }
    // Builds a group of the given record at (x, y).
    void Build(G shape, int rotate = 0, int x = 24, int y = 175, C color = C::Red) {
        // Building takes its record from the front of the queue, so overwriting that entry picks
        // the shape. The queue must not be empty here.
        group.groupQue.front() = {shape, color, rotate};  // the next group to be built
        group.CreateNewGroupByType(x, y);
    }
    // Returns the rows fallen, positive downwards. The frame time is global and keeps this value
    // after the call.
    int Fall(float dt = 1.0f / 60.0f) {
        const int before = group.offy;
        engine::Time::deltaTime = dt;
        group.UpdatePos();
        return before - group.offy;
    }
    std::vector<SandBlock*> Grains() const {
        std::vector<SandBlock*> out;
        // After a landing there is no box and the result is empty; within a box, the cells the
        // shape leaves open are skipped.
        if (group.sandChild)
            for (int i = 0; i < group.sandChild->width(); ++i)
                for (int j = 0; j < group.sandChild->height(); ++j)
                    if (SandBlock* g = group.sandChild->at(i, j)) out.push_back(g);
        return out;
    }
    int LowestRow() const {
        // The start value lies above any row used here, so a group without grains gives 1000 and
        // fails a row comparison.
        int low = 1000;
        for (SandBlock* g : Grains()) low = std::min(low, g->y);
        return low;
    }
    SandGroupCtrl& group = *world.group;
};

TEST_F(Group, BuildsFromTheShapeImageAndRefillsTheQueue) {
    Build(G::o);
    EXPECT_EQ(group.curGroup->groupType, G::o);
    EXPECT_EQ(group.groupQue.size(), 3u);
    ASSERT_EQ(Grains().size(), 16u * 16u);  // 2 × 2 cells of 8 × 8 grains
    for (SandBlock* g : Grains()) {
        EXPECT_TRUE(g->inGroup());
        EXPECT_EQ(g->colorType(), C::Red);
        EXPECT_EQ(At(g->x, g->y), g);
    }
    EXPECT_EQ(LowestRow(), 175);
    EXPECT_TRUE(group.newCreate);
    // 31 frames are just over half a second, by which time the new-group flag has dropped.
    Frames(31);
    EXPECT_FALSE(group.newCreate);
}

TEST_F(Group, FallStepCarriesTimeBetweenFrames) {
    Build(G::i);
    // 27 rows a second is 0.45 rows a frame: the first frame rounds to 0 and keeps its time, the
    // second reaches 0.9 and steps one row.
    group.speed = 27;
    group.dtTime = 0;
    std::vector<int> rows;
    for (int k = 0; k < 6; ++k) rows.push_back(Fall());
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // 1000 / 60 is 16.67 rows, rounded to 17 in one frame. The carried time is zeroed first so
    // that the earlier steps add nothing.
    group.speed = 1000;
    group.dtTime = 0;
    EXPECT_EQ(Fall(), 17);
}

TEST_F(Group, FallsToTheFloorAndLandsThere) {
    RecordEvents();
    Build(G::t);
    // The frame limit turns a group that never lands into a failed check instead of an endless
    // loop.
    for (int k = 0; k < 2000 && group.sandChild; ++k) Fall();
    EXPECT_FALSE(group.sandChild);
    int low = 1000;
    for (int x = 0; x < Config::width; ++x)
        for (int y = 0; y < Config::height; ++y)
            if (SandBlock* g = At(x, y)) {
                EXPECT_FALSE(g->inGroup());
                low = std::min(low, y);
            }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"EGroupDone"}));
    EXPECT_EQ(world.audio->m_AudioManager.played.back(), "event:/done");
}

TEST_F(Group, RestingGroupLandsEvenWhenItWouldNotMove) {
    Row(99, C::Green);
    Build(G::o, 0, 24, 100);
    // A sixtieth of a row rounds to no step at all. The group already rests on row 99, so contact
    // must be tested even when nothing moves.
    group.speed = 1;  // des is 0 this frame
    Fall();
    EXPECT_FALSE(group.sandChild);
}

TEST_F(Group, LandingAboveTheVisibleRowsEndsTheGame) {
    // The pile tops out at row 154, so the 32 high group comes to rest on rows 155 to 186, across
    // the upper edge of the visible well.
    for (int y = 0; y < 155; ++y) Row(y, C::Green, 20, 60);
    RecordEvents();
    Build(G::i, 1, 24, 175);  // upright: 8 wide, 32 high
    for (int k = 0; k < 100 && group.sandChild; ++k) Fall();
    EXPECT_EQ(events, (std::vector<std::string>{"EGroupDone", "EGameOver"}));
    int above = 0, released = 0;
    for (int x = 0; x < Config::width; ++x)
        for (int y = 155; y < Config::height; ++y)
            if (SandBlock* g = At(x, y); g && g->colorType() == C::Red) {
                // Row visibleHeight itself still counts as inside: its grains are released, and
                // only those above it stay with the group.
                if (y > Config::visibleHeight) {
                    EXPECT_TRUE(g->inGroup());
                    ++above;
                } else {
                    EXPECT_FALSE(g->inGroup());
                    ++released;
                }
            }
    EXPECT_GT(above, 0);
    EXPECT_GT(released, 0);
}

TEST_F(Group, MovesStopAtTheWallAndStayRefusedUntilTheOtherWay) {
    Build(G::o, 0, 60, 175);  // 16 wide: columns 60..75
    std::vector<std::string> guide;
    BusTap tapGuide([&](ENotificationMsgType t, const Notification&) {
        if (t == ENotificationMsgType::EGuidePos) guide.push_back("EGuidePos");
    });
    // Column 75 is 4 short of the last column, 79, so 6 becomes 4. A shortened move that succeeds
    // does not raise the flag; the next one, with no room left, does.
    group.GroupMoveBy({6, 0, 0});
    EXPECT_EQ(group.offx, 64);  // shortened to reach the wall
    EXPECT_FALSE(group.beyondRight);
    group.GroupMoveBy({3, 0, 0});
    EXPECT_EQ(group.offx, 64);
    EXPECT_TRUE(group.beyondRight);
    EXPECT_EQ(guide.size(), 1u);
    group.GroupMoveBy({3, 0, 0});  // ignored, no second event
    EXPECT_EQ(guide.size(), 1u);
    group.GroupMoveBy({-3, 0, 0});
    EXPECT_EQ(group.offx, 61);
    EXPECT_FALSE(group.beyondRight);
    for (SandBlock* g : Grains()) EXPECT_EQ(At(g->x, g->y), g);
}

TEST_F(Group, MoveShortenedToTheWallNeverOverwritesSandThere) {
    Build(G::o, 0, 60, 175);  // columns 60..75, rows 175..190
    SandBlock& loose = Put(Config::width - 1, 180);
    // The shortened move would put the right edge on column 79, where row 180 is taken. The move
    // is then refused whole, not cut down further to 3.
    group.GroupMoveBy({6, 0, 0});  // shortened to 4, into the loose grain's cell
    EXPECT_EQ(group.offx, 60);
    EXPECT_TRUE(group.beyondRight);
    EXPECT_EQ(At(Config::width - 1, 180), &loose);
    // Moves far beyond the well are shortened like any other, never cast out of range.
    group.GroupMoveBy({-2147483647.0f, 0, 0});
    EXPECT_EQ(group.offx, 0);
    for (SandBlock* g : Grains()) EXPECT_EQ(At(g->x, g->y), g);
}

TEST_F(Group, TurnsFindRoomNearTheWallOrAreRefused) {
    Build(G::i, 1, 24, 150);  // upright: 8 wide, 32 high
    // Leaves the group on columns 72 to 79, so a box 32 wide has to end at column 79 and start at
    // 48.
    group.GroupMoveBy({100, 0, 0});  // against the right wall
    ASSERT_TRUE(group.RotateGroup(true));
    // Lying again, 32 wide: it only fits 12 columns to the left.
    int minX = 1000, maxX = -1;
    for (SandBlock* g : Grains()) {
        minX = std::min(minX, g->x);
        maxX = std::max(maxX, g->x);
        EXPECT_EQ(At(g->x, g->y), g);
    }
    EXPECT_EQ(minX, 48);
    EXPECT_EQ(maxX, 79);
    EXPECT_EQ(world.audio->m_AudioManager.played.back(), "event:/ok");

    logic.ClearStage();
    group.sandChild.reset();
    Build(G::i, 0, 24, 100);
    for (int x = 0; x < Config::width; ++x)
        for (int y : {96, 97, 98, 99, 108, 109, 110, 111})
            Put(x, y, C::Static);  // a slot just the group's height: no turn fits
    // The lying group fills rows 100 to 107 between static rows 99 and 108, while upright it needs
    // 32 rows. A refused turn must also undo any sideways shift it tried.
    const int before = group.offx;
    EXPECT_FALSE(group.RotateGroup(true));
    EXPECT_EQ(group.offx, before);
}

TEST_F(Group, TurnKeepsLooseSandInTheGapsOfTheBox) {
    Build(G::t, 0, 24, 100);  // the top row of the box is empty at its two ends
    // This corner belongs to the box but holds no group grain. A turn that emptied or tested the
    // whole box, not just its grains, would lose the sand or be refused.
    SandBlock& loose = Put(24, 115);
    ASSERT_TRUE(group.RotateGroup(true));
    EXPECT_EQ(At(24, 115), &loose);
}

TEST_F(Group, HoldSwapsOnceUntilTheGroupLands) {
    Build(G::o);
    // Copied by value, because the hold takes this entry off the queue.
    const BockGroupType next = group.groupQue.front();
    group.HoldGroup();
    EXPECT_EQ(group.holdGroup->groupType, G::o);
    EXPECT_EQ(*group.curGroup, next);
    EXPECT_EQ(group.groupQue.size(), 3u);
    EXPECT_TRUE(group.newHold);
    const BockGroupType cur = *group.curGroup;
    group.HoldGroup();  // refused until the group lands
    EXPECT_EQ(*group.curGroup, cur);
    for (int k = 0; k < 2000 && group.sandChild; ++k) Fall();
    EXPECT_FALSE(group.newHold);
}

TEST_F(Group, SpeedRisesAfterALandingThatEndedASingleClear) {
    struct Case {
        Config::GameType mode;
        int clears;
        bool rises;
    };
    for (const Case& c : {Case{Config::GameType::Normal, 1, true}, Case{Config::GameType::Daily, 1, true},
                          Case{Config::GameType::Normal, 2, false}, Case{Config::GameType::Zen, 1, false}}) {
        // Normal and Daily speed up after exactly one clear; two clears, or Zen mode, leave the
        // speed alone.
        logic.gameType = c.mode;
        group.Reset();
        group.ColorNum = 4;
        Build(G::o, 0, 24, 0);
        const double before = group.normalSpeed;
        // Set by hand in place of real clears. The landing reads the count and then zeroes it,
        // whether or not the speed rose.
        logic.comboTimes = c.clears;
        group.GroupDone();
        EXPECT_EQ(group.normalSpeed, c.rises ? before + world.config->addSpeed : before)
            << static_cast<int>(c.mode) << " " << c.clears;
        EXPECT_EQ(logic.comboTimes, 0);
        logic.ClearStage();
    }
}

TEST_F(Group, GuideQueueIsFixed) {
    group.SetGuide();
    // Front first, so the upright red s is the first group built.
    const std::vector<BockGroupType> want = {{G::s, C::Red, 1}, {G::o, C::Red, 0}, {G::l, C::Green, 0}};
    EXPECT_EQ(std::vector<BockGroupType>(group.groupQue.begin(), group.groupQue.end()), want);
}

TEST_F(Group, ClearedGrainEndsTheGroupWhenPlayResumes) {
    Build(G::o, 0, 0, 0);  // on the floor at the left wall
    // A red floor row to the right of it makes one region with the group's bottom rows.
    for (int x = 16; x < Config::width; ++x) Put(x, 0, C::Red);
    logic.CheckMathch();
    ASSERT_TRUE(logic.gamePause);
    // Stops just as play resumes, before the group has noticed its missing grains: the box still
    // exists here, and the next update ends it.
    Frames(73);  // burst and pause are over
    ASSERT_FALSE(logic.gamePause);
    ASSERT_TRUE(group.sandChild);
    Fall();
    EXPECT_FALSE(group.sandChild);
}

TEST_F(Group, GuideEventStillComesWhenAFallEndsAClearedGroup) {
    logic.isGuide = true;
    Build(G::o, 0, 24, 100);  // already below row 120
    // Box row 15 is well row 115, the top of the group. The bottom is intact, so the one-row fall
    // still happens before the group is ended.
    group.sandChild->at(0, 15)->gotoDelImmediately();  // an upper grain, cleared meanwhile
    group.speed = 60;  // one row this frame
    group.dtTime = 0;
    RecordEvents();
    EXPECT_EQ(Fall(), 1);
    EXPECT_FALSE(group.sandChild);
    EXPECT_TRUE(group.isGuided);
    // The landing is reported first, and ending the group must not skip the guide check for the
    // same fall.
    EXPECT_EQ(events, (std::vector<std::string>{"EGroupDone", "EGuidePos"}));
}

TEST_F(Group, ACutGroupLandsInsteadOfMovingPooledGrains) {
    struct Case {
        const char* action;
        std::function<void(SandGroupCtrl&)> run;
    };
    // Each action comes right after play resumes, before any fall update could end the cut group,
    // so it must detect the missing grains itself.
    const std::vector<Case> cases = {
        {"move", [](SandGroupCtrl& g) { g.GroupMoveBy({3, 0, 0}); }},
        {"turn", [](SandGroupCtrl& g) { g.RotateGroup(true); }},
        {"hold", [](SandGroupCtrl& g) { g.HoldGroup(); }}};
    for (const Case& c : cases) {
        Build(G::o, 0, 0, 0);  // the whole group is the left end of a red floor row
        for (int x = 16; x < Config::width; ++x) Put(x, 0, C::Red);
        for (int x = 16; x < Config::width; ++x)
            for (int y = 1; y < 16; ++y) Put(x, y, C::Green);
        logic.CheckMathch();
        Frames(73);  // every grain of the region, group grains included, is back in the pool
        ASSERT_FALSE(logic.gamePause);
        c.run(group);
        EXPECT_FALSE(group.sandChild) << c.action;
        // Moving a stale box would write pooled grains back into the grid, so the whole well is
        // scanned for them.
        for (int x = 0; x < Config::width; ++x)
            for (int y = 0; y < Config::height; ++y)
                if (SandBlock* g = At(x, y)) {
                    EXPECT_FALSE(g->inPool) << c.action << " " << x << "," << y;
                }
        logic.ClearStage();
        logic.comboTimes = 0;
    }
}

}  // namespace
