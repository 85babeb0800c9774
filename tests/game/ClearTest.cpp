// Wall-to-wall clears, their pause and burst, and the scoring with its combo.
#include <limits>

#include "game/SandWorld.h"
#include "services/AudioComponent.h"

namespace {

// Starts the statistics directly instead of going through logic.GameStart, so each test lays out
// its own sand and calls CheckMathch or DealMatch itself.
class Clears : public SandWorld {
protected:
    void SetUp() override {
        SandWorld::SetUp();
        logic.gameType = Config::GameType::Normal;
        world.statistics->GameStart(false, false, false);
    }
    // Sounds in the order they were played. ComboRanksSoundsAndEvents compares the whole list, so
    // one extra sound there fails it.
    const std::vector<std::string>& Sounds() { return world.audio->m_AudioManager.played; }
};

// The red cell splits row 0 into columns 0 to 39 and 41 to 79, and neither part touches both
// walls. Recolouring it joins them into 80 grains, worth 80 points at combo 0.
TEST_F(Clears, OneColourRowOnTheFloorClearsAndOtherwiseNot) {
    Row(0, C::Green);
    At(40, 0)->SetColor(C::Red);  // one cell of another colour
    logic.CheckMathch();
    EXPECT_FALSE(logic.gamePause);
    At(40, 0)->SetColor(C::Green);
    // Recording starts after the failed check, so the list compared below holds the clear's own
    // messages, and their order counts.
    RecordEvents();
    logic.CheckMathch();
    EXPECT_TRUE(logic.gamePause);
    EXPECT_EQ(logic.score, 80);
    EXPECT_EQ(logic.comboTimes, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"EMatch", "EGuidePos", "EScoreChange", "EScoreAdd"}));
    EXPECT_EQ(Sounds().back(), "event:/match");
}

TEST_F(Clears, SearchMarksAreClearedAndStaticGrainsBlock) {
    // The end column is exclusive: 0, 79 fills columns 0 to 78 and leaves the right wall
    // untouched.
    Row(3, C::Red, 0, 79);               // touches the left wall only
    Row(5, C::Red, 0, 40);
    Put(40, 5, C::Static);               // a static grain cuts this row
    Row(5, C::Red, 41, 80);
    Put(0, 7, C::Static);                // static in column 0 starts no search
    Row(7, C::Static, 1, 80);
    logic.CheckMathch();
    EXPECT_FALSE(logic.gamePause);
    for (int x = 0; x < Config::width; ++x)
        for (int y : {3, 5, 7})
            if (SandBlock* g = At(x, y)) {
                // Rows 3 and 5 have red grains in column 0, so a search can start there and fail.
                // Its marks must be gone even though no clear removed the grains.
                EXPECT_FALSE(g->beCalc) << x << "," << y;
            }
}

// Both rows span the well, yet one check takes one region; the other needs a new check once the
// pause is over.
TEST_F(Clears, LowerRegionFirstThenTheOtherAfterThePause) {
    Row(2, C::Yellow);
    Row(6, C::Purple);
    logic.CheckMathch();
    EXPECT_TRUE(At(0, 2)->beMatch);
    EXPECT_FALSE(At(0, 6)->beMatch);
    Frames(71);  // the burst: every grain of the region leaves within 1.19 s
    EXPECT_TRUE(logic.gamePause);
    // At 60 frames a second, 71 frames last about 1.18 s, just short of the pause, and these two
    // bring it to about 1.22 s.
    Frames(2);
    EXPECT_FALSE(logic.gamePause);  // the 1.2 s pause is over
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_EQ(At(79, 2), nullptr);
    EXPECT_EQ(logic.comboTimes, 1);
    logic.CheckMathch();
    EXPECT_TRUE(logic.gamePause);
    EXPECT_EQ(logic.comboTimes, 2);
    // The combo count outlives the pause, so the same 80 grains earn 80 x 1 first and 80 x 10 the
    // second time.
    EXPECT_EQ(logic.score, 80 + 800);
}

TEST_F(Clears, ComboRanksSoundsAndEvents) {
    std::vector<int> types;
    BusTap tapMatch([&](ENotificationMsgType t, const Notification& n) {
        // The message type decides what n.param points to, so it has to be tested before the cast.
        if (t == ENotificationMsgType::EMatch)
            types.push_back(static_cast<const EventMatch*>(n.param)->type);
    });
    // Pass k clears at combo k, and the rank is that number capped at 4: the seventh clear has
    // combo 6 but still reports type 4 and plays match5.
    for (int k = 0; k < 7; ++k) {
        Row(0, C::Red);
        logic.CheckMathch();
        // Empties the stage for the next row but keeps the combo count; the pause is then lifted
        // by hand instead of being waited out.
        logic.ClearStage();
        logic.gamePause = false;
    }
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4, 4, 4}));
    const std::vector<std::string> want = {"event:/match",  "event:/match2", "event:/match3",
                                           "event:/match4", "event:/match5", "event:/match5",
                                           "event:/match5"};
    EXPECT_EQ(Sounds(), want);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// `combo` and `before` are the state ahead of the clear, `points` is what EScoreAdd must carry and
// `want` the total afterwards.
struct ScoreCase {
    Config::GameType mode;
    int combo, count;
    int32_t before, points, want;
};

class Scoring : public Clears, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Scoring, PointsOfOneClear) {
    const ScoreCase& c = GetParam();
    logic.gameType = c.mode;
    logic.comboTimes = c.combo;
    logic.score = c.before;
    // No case expects -1, so a missing EScoreAdd fails the last check.
    int32_t added = -1;
    BusTap tapScore([&](ENotificationMsgType t, const Notification& n) {
        if (t == ENotificationMsgType::EScoreAdd) added = static_cast<const EventScore*>(n.param)->score;
    });
    logic.DealMatch(c.count, {});
    EXPECT_EQ(logic.score, c.want);
    // `before` is written to logic.score alone, so the statistics must receive the new total, not
    // the points: 1000 before and 5000 earned must show 6000.
    EXPECT_EQ(world.statistics->score, c.want);
    // Widening to 64 bits keeps kMax + 1 from overflowing in the test; the count itself must stay
    // at kMax.
    EXPECT_EQ(logic.comboTimes, std::min<int64_t>(int64_t{c.combo} + 1, kMax));
    EXPECT_EQ(added, c.points);
}

// The Normal and Daily cases multiply by ten per combo step up to 1000000, a factor that combos 6
// and 9 share. Zen multiplies by combo + 1, so 500 grains at combo 1 earn 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scoring,
    ::testing::Values(ScoreCase{Config::GameType::Normal, 0, 1000, 0, 1000, 1000},
                      ScoreCase{Config::GameType::Normal, 1, 500, 1000, 5000, 6000},
                      ScoreCase{Config::GameType::Daily, 6, 100, 0, 100000000, 100000000},
                      ScoreCase{Config::GameType::Normal, 9, 2000, 0, 2000000000, 2000000000},
                      // points beyond the 32-bit range saturate, and so does the total
                      ScoreCase{Config::GameType::Normal, 9, 3000, 0, kMax, kMax},
                      ScoreCase{Config::GameType::Normal, 6, 2000, 2000000000, 2000000000, kMax},
                      ScoreCase{Config::GameType::Zen, 0, 1000, 0, 1000, 1000},
                      ScoreCase{Config::GameType::Zen, 1, 500, 1000, 1000, 2000},
                      // a resumed game's combo count can be anything the save reader takes
                      ScoreCase{Config::GameType::Zen, kMax, 80, 0, kMax, kMax},
                      ScoreCase{Config::GameType::Normal, kMax, 80, 0, 80000000, 80000000}));

// Clears are counted apart from comboTimes, which is set back to 0 before each one. The fifth pass
// still finds 3 colours, as only four clears have been dealt with.
TEST_F(Clears, FifthClearOfTheGameBringsTheFourthColour) {
    world.group->ColorNum = 3;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(world.group->ColorNum, 3);
        logic.comboTimes = 0;  // a landing between clears does not matter
        logic.DealMatch(80, {});
    }
    EXPECT_EQ(world.group->ColorNum, 4);
}

TEST_F(Clears, ScorePopUpStartsAtTheLowestGrainOfColumnZero) {
    engine::Vec3 popUp;
    BusTap tapScore([&](ENotificationMsgType t, const Notification& n) {
        if (t == ENotificationMsgType::EScoreAdd) popUp = static_cast<const EventScore*>(n.param)->screenPos;
    });
    Row(0, C::Green);  // includes cell (0, 0), whose world position is the origin
    Put(0, 1, C::Green);
    logic.CheckMathch();
    // The expected point is that of cell (0, 1); the grain at the origin is passed over.
    const engine::Vec3 want = world.scene.camera().WorldToScreenPoint({0, 1, 0});
    EXPECT_FLOAT_EQ(popUp.x, want.x);
    EXPECT_FLOAT_EQ(popUp.y, want.y);
}

TEST_F(Clears, PauseEndSlowsTheGroupAndResetsTheInput) {
    Row(0, C::Green);
    world.input->beginMoveY = true;  // a swipe in progress when the clear began
    logic.CheckMathch();
    Frames(73);
    EXPECT_FALSE(logic.gamePause);
    EXPECT_EQ(world.group->speed, world.group->matchSpeed);
    // The slow-down must still have its full time left when the pause has just ended.
    EXPECT_EQ(world.group->matchSpeedLastTime, world.config->matchSpeedTime);
    EXPECT_FALSE(world.input->beginMoveY);
    // The clear's haptic burst: 50 rising pulses, one every hapticGap seconds (at least a
    // frame apart).
    Frames(30);
    // Stops the test here on a wrong count, since front() and back() need a list that isn't empty.
    // Amplitude gains 0.49 over the 49 steps between the 50 pulses.
    ASSERT_EQ(HapitcManager::Pulses().size(), 50u);
    EXPECT_FLOAT_EQ(HapitcManager::Pulses().front().amplitude, 0.5f);
    EXPECT_FLOAT_EQ(HapitcManager::Pulses().back().amplitude, 0.99f);
    EXPECT_FLOAT_EQ(HapitcManager::Pulses().back().frequency, 0.98f);
}

TEST_F(Clears, BurstOfALeftGameNeverTouchesAReusedGrain) {
    Row(0, C::Green);
    logic.gameUIPause = false;
    logic.CheckMathch();
    Frames(10);          // bursts under way
    logic.ClearStage();  // the game is left mid-clear
    // The next game reuses the grains at once.
    for (int x = 0; x < Config::width; ++x) Put(x, 100, C::Red);
    // Together with the 10 frames above this runs past the 1.2 s pause, so a burst still holding
    // an old grain would have moved, shrunk or faded it by now.
    Frames(90);
    for (int x = 0; x < Config::width; ++x) {
        SandBlock* g = At(x, 100);
        ASSERT_NE(g, nullptr) << x;
        EXPECT_FALSE(g->inPool);
        EXPECT_EQ(g->sprite().position, (engine::Vec3{float(x), 100, 0}));
        EXPECT_EQ(g->sprite().scale, 1);
        EXPECT_EQ(g->sprite().tint.a, 1);
    }
}

}  // namespace
