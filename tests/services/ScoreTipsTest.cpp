/*
 * Drives the score pop-up with score events posted to the notification center and checks what it
 * shows, where and for how long. The fixture puts one ScoreTips into a scene; Score posts an event
 * with points and a screen position, and scene.Step moves time on before a test reads the
 * component's fields. A clear shows its full number straight away, and the count-up runs only once
 * a test sets isCounting itself.
 */
#include <gtest/gtest.h>

#include "platform/engine/Scene.h"
#include "services/NotificationCenter.h"
#include "services/ScoreTips.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ScoreTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tips = &scene.Add<ScoreTips>();
        // A zero-length step leaves the clock at 0, so that a single later step of 0.5 s gives a
        // startTime of exactly 0.5.
        scene.Step(0);
    }
    static void Score(int32_t points, engine::Vec3 at) {
        EventScore e;
        e.score = points;
        e.screenPos = at;
        NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EScoreAdd, e);
    }

    engine::Scene scene;  // camera screen 1080 x 2340
    ScoreTips* tips = nullptr;
};

TEST_F(ScoreTipsTest, StartsWithTheCountUpAtRest) {
    EXPECT_EQ(tips->targetNumber, 100);
    EXPECT_FLOAT_EQ(tips->processTime, 0.3f);
    EXPECT_TRUE(tips->deal);
    EXPECT_FALSE(tips->isCounting);
    EXPECT_FALSE(tips->animator.visible());
}

TEST_F(ScoreTipsTest, ClearShowsItsPointsAtOnce) {
    scene.Step(0.5f);
    Score(1250, {100, 200, 0});
    EXPECT_EQ(tips->text, "+1250");
    EXPECT_EQ(tips->targetNumber, 1250);
    EXPECT_FLOAT_EQ(tips->processTime, 0.6f);
    EXPECT_EQ(tips->currentNumber, 0);
    EXPECT_DOUBLE_EQ(tips->startTime, 0.5);
    EXPECT_FALSE(tips->isCounting);
    EXPECT_EQ(tips->position, (engine::Vec3{100, 200, 0}));  // no canvas: screen pixels
    EXPECT_TRUE(tips->animator.playing());
    for (int i = 0; i < 30; ++i) scene.Step(kFrame);
    EXPECT_EQ(tips->text, "+1250");  // no count-up
    for (int i = 0; i < 120; ++i) scene.Step(kFrame);
    EXPECT_FALSE(tips->animator.visible());  // read and gone after about two seconds
}

struct CanvasCase {
    engine::Vec3 screen;
    engine::Vec3 canvas;
};

class ScoreTipsCanvas : public ScoreTipsTest, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(ScoreTipsCanvas, ScreenPointGoesToTheCanvas) {
    // Canvas positions are measured from the middle of the screen and scaled: x 0 becomes (0 -
    // 540) / 2 = -270 and y 0 becomes (0 - 1170) / 2 = -585. The z of the screen point is dropped,
    // as the case with z 5 shows.
    tips->canvas = engine::Vec2{540, 1170};  // half the screen's pixels per canvas unit
    Score(10, GetParam().screen);
    EXPECT_EQ(tips->position, GetParam().canvas);
}

INSTANTIATE_TEST_SUITE_P(ScoreTipsPoints, ScoreTipsCanvas,
                         ::testing::Values(CanvasCase{{540, 1170, 0}, {0, 0, 0}},
                                           CanvasCase{{0, 0, 0}, {-270, -585, 0}},
                                           CanvasCase{{1080, 2340, 5}, {270, 585, 0}}));

TEST_F(ScoreTipsTest, CountUpWhenStartedActsEverySecondFrame) {
    Score(1000, {});
    tips->isCounting = true;
    std::vector<std::string> shown;
    // 0.6 s is 36 frames, so 44 leaves some slack and still ends the loop if the count-up never
    // stops.
    for (int i = 0; i < 44 && tips->isCounting; ++i) {
        scene.Step(kFrame);
        shown.push_back(tips->text);
    }
    EXPECT_FALSE(tips->isCounting);
    EXPECT_EQ(tips->text, "+1000");
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "+28");     // ceil(1/60 s / 0.6 s * 1000)
    EXPECT_EQ(shown[1], shown[0]);  // the next frame leaves it
    EXPECT_EQ(shown[2], "+84");     // ceil(3/60 s / 0.6 s * 1000)
}

TEST_F(ScoreTipsTest, EventWithoutRecordIsIgnored) {
    NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EScoreAdd);
    EXPECT_TRUE(tips->text.empty());
}

}  // namespace
