// Touch gestures on the well: taps turn the falling group, sideways drags move it in steps of
// three columns, downward swipes speed it up and quick flicks drop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/BusTap.h"
#include "app/GameWorld.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"

namespace {

using engine::TouchPhase;

class TouchInput : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kStartX = 540, kStartY = 1200;  // screen pixels

    void SetUp() override {
        ASSERT_TRUE(world.ok()) << world.error();
        world.Step(0);
        world.logic->GameStart(Config::GameType::Normal, false);
        for (int k = 0; k < 10 && !group.sandChild; ++k) world.Step(kFrame);
        ASSERT_TRUE(group.sandChild);
    }

    // A touch `right` design units right of and `down` units below the start point; the
    // frame it is seen in lasts `dt` seconds.
    void Touch(TouchPhase phase, float right, float down = 0, float dt = kFrame) {
        const float fix = input.screenFix;
        world.scene.input().Inject({0, phase, {kStartX + right / fix, kStartY - down / fix}});
        world.Step(dt);
    }
    int Turns() const { return Count("event:/ok"); }
    int Drops() const { return Count("event:/fall"); }
    int Count(const std::string& sound) const {
        const auto& played = world.audio->m_AudioManager.played;
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    // Waits until the new group's first half second, when it cannot be dropped, is over.
    void PastNewGroup() {
        for (int k = 0; k < 40 && group.newCreate; ++k) world.Step(kFrame);
        ASSERT_FALSE(group.newCreate);
    }

    GameWorld world;
    GameInputDeal& input = *world.input;
    SandGroupCtrl& group = *world.group;
};

TEST_F(TouchInput, DesignUnitsFollowTheScreenWidth) {
    EXPECT_FLOAT_EQ(input.screenFix, 750.0f / 1080.0f);
}

struct TapCase {
    float seconds, right, down;
    bool turns;
};

class Taps : public TouchInput, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, ShortStillTouchesTurnTheGroupAfterTheGuideHearsOfIt) {
    const TapCase c = GetParam();
    int turnsAtGuidePos = -1;
    BusTap tap([&](ENotificationMsgType t, const Notification&) {
        if (t == ENotificationMsgType::EGuidePos && turnsAtGuidePos < 0) turnsAtGuidePos = Turns();
    });
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Moved, c.right, c.down, c.seconds);  // the touch's whole duration
    Touch(TouchPhase::Ended, c.right, c.down, 0);
    EXPECT_EQ(Turns(), c.turns ? 1 : 0);
    if (c.turns) {
        EXPECT_EQ(turnsAtGuidePos, 0);  // posted before the turn
    }
}

INSTANTIATE_TEST_SUITE_P(
    TouchInput, Taps,
    ::testing::Values(TapCase{0.15f, 0, 0, true},
                      TapCase{0.15f, 35, 0, true},    // one step sideways is still a tap
                      TapCase{0.15f, -35, 65, true},  // 65 units down is not yet a swipe
                      TapCase{0.199f, 0, 0, true}, TapCase{0.2f, 0, 0, false},  // held too long
                      TapCase{0.15f, 36.5f, 0, false},                          // a drag
                      TapCase{0.15f, 0, 67, false}));                           // a swipe

struct DragCase {
    std::vector<float> path;   // finger positions, design units right of the start
    std::vector<int> columns;  // the group's offset from where it was, after each
};

class Drags : public TouchInput, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drags, MoveTheGroupInStepsOfThreeColumnsOnceTwoStepsAreReached) {
    const DragCase c = GetParam();
    const int32_t start = group.offx;
    Touch(TouchPhase::Began, 0);
    for (size_t k = 0; k < c.path.size(); ++k) {
        Touch(TouchPhase::Moved, c.path[k]);
        EXPECT_EQ(group.offx - start, c.columns[k]) << "after move " << k;
    }
    Touch(TouchPhase::Ended, c.path.back());
    EXPECT_EQ(Turns(), 0);
}

INSTANTIATE_TEST_SUITE_P(TouchInput, Drags,
                         ::testing::Values(DragCase{{20, 36.5f, 54.5f, 72.5f}, {0, 6, 9, 12}},
                                           DragCase{{-20, -36.5f, -54.5f}, {0, -6, -9}},
                                           DragCase{{54.5f}, {9}},  // three steps in one move
                                           DragCase{{36.5f, 30, 0.5f},
                                                    {6, 3, 0}},  // and back again
                                           DragCase{{-36.5f, 36.5f}, {-6, 6}}));

TEST_F(TouchInput, WithoutMovePermissionADragStillEndsTheTap) {
    input.canMove = false;
    const int32_t start = group.offx;
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Moved, 40);
    Touch(TouchPhase::Ended, 40);
    EXPECT_EQ(group.offx, start);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(TouchInput, ASwipeKeepsTheHighSpeedUntilTheFingerLiftsAndThenNoSidewaysMoves) {
    PastNewGroup();
    const int32_t start = group.offx;
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Moved, 0, 70);
    EXPECT_EQ(group.speed, group.highSpeed);
    Touch(TouchPhase::Moved, 60, 70);  // sideways after the swipe began
    EXPECT_EQ(group.offx, start);
    EXPECT_EQ(group.speed, group.highSpeed);
    Touch(TouchPhase::Ended, 60, 70, 0.3f);  // long enough not to be a flick
    EXPECT_EQ(group.speed, group.normalSpeed);
    EXPECT_EQ(Drops(), 0);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(TouchInput, AFlickDropsTheGroupExceptInItsFirstHalfSecond) {
    // Within the first half second only the normal speed comes back.
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Moved, 0, 70);
    Touch(TouchPhase::Ended, 0, 70);
    EXPECT_EQ(group.speed, group.normalSpeed);
    EXPECT_EQ(Drops(), 0);

    PastNewGroup();
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Moved, 0, 70);
    Touch(TouchPhase::Ended, 0, 70, 0.25f);
    EXPECT_EQ(group.speed, 1000);
    EXPECT_EQ(Drops(), 1);
}

TEST_F(TouchInput, TheOnScreenKeysReplaceTheGestures) {
    world.config->virtualKey = true;
    const int32_t start = group.offx;
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Ended, 0);
    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Moved, 60);
    Touch(TouchPhase::Ended, 60);
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(group.offx, start);

    input.virtualLeft = true;
    world.Step(0.1f);  // five fixed steps
    EXPECT_EQ(group.offx, start - 10);
    input.virtualLeft = false;
    input.virtualRight = true;
    world.Step(0.04f);
    EXPECT_EQ(group.offx, start - 6);
}

TEST_F(TouchInput, ATouchOnAButtonIsNotAGestureAndInputReturnsTheFrameAfter) {
    // The game screen pauses input when the touch begins on its button, after the polling
    // of that frame has seen the touch begin.
    Touch(TouchPhase::Began, 0);
    input.inputPause();
    Touch(TouchPhase::Moved, 0);
    Touch(TouchPhase::Ended, 0);
    input.inputPauseResume();
    EXPECT_TRUE(input.pauseInput);
    EXPECT_EQ(Turns(), 0);
    world.Step(kFrame);
    EXPECT_FALSE(input.pauseInput);

    Touch(TouchPhase::Began, 0);
    Touch(TouchPhase::Ended, 0);
    EXPECT_EQ(Turns(), 1);
}

}  // namespace
