/*
 * Runs a CameraFit in a small engine scene and checks both things it does to the camera: fitting
 * the orthographic size to the screen's shape, and the shakes and zoom pulses that game events set
 * off. Build prepares the camera and starts the component, Post sends an event over the shared
 * NotificationCenter, and Run advances the scene frame by frame. Results are compared with the
 * home position and with the size read right after Build, before an event is posted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "services/CameraFit.h"
#include "services/NotificationCenter.h"

namespace {

using E = ENotificationMsgType;
constexpr float kSceneSize = 104;
constexpr float kFrame = 1.0f / 60.0f;

class CameraFitTest : public ::testing::Test {
protected:
    // The camera is set up before Step(0) runs the component's first frame, since the fit is
    // worked out from these values. Afterwards size() is the fitted size, about 103.94 on the 1080
    // x 2340 screen.
    void Build(int width, int height) {
        scene.camera().screenWidth = width;
        scene.camera().screenHeight = height;
        scene.camera().orthographicSize = kSceneSize;
        scene.camera().position = home;
        fit = &scene.Add<CameraFit>();
        scene.Step(0);
    }
    void Run(float seconds) {
        // The 1e-4 slack absorbs float rounding in t, so 0.1 s gives 6 frames and not a stray
        // seventh.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene.Step(kFrame);
    }
    float size() { return scene.camera().orthographicSize; }
    static void Post(E e) { NotificationCenter::Get().PostDispatchEvent(e); }

    engine::Scene scene;
    const engine::Vec3 home{39.5f, 85.5f, -10};
    CameraFit* fit = nullptr;
};

// The ratio is target aspect over screen aspect, with the screen taken as no wider than 9:16:
// 0.46127 / (1080 / 2340) = 0.99941, while 1536 x 2048 is 0.75 and counts as 0.5625, giving
// 0.82003.
struct FitCase {
    int width, height;
    float ratio;  // fitted size over the scene's size
};

class CameraFitSize : public CameraFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CameraFitSize, KeepsTheVisibleWidth) {
    Build(GetParam().width, GetParam().height);
    EXPECT_FLOAT_EQ(fit->targetAspectRatio, 0.46126762f);
    EXPECT_NEAR(size() / kSceneSize, GetParam().ratio, 0.001f);
    EXPECT_EQ(fit->mainCam, &scene.camera());
}

INSTANTIATE_TEST_SUITE_P(CameraFitScreens, CameraFitSize,
                         ::testing::Values(FitCase{1080, 1920, 0.82003f},  // 9:16
                                           FitCase{1080, 2340, 0.99941f},  // the phone
                                           FitCase{1536, 2048, 0.82003f},  // tablet: as 9:16
                                           FitCase{432, 936, 0.99941f}));  // desktop window

TEST_F(CameraFitTest, LandingPunchGoesUpAndComesHome) {
    Build(1080, 2340);
    Post(E::EGroupDone);
    float highest = home.y;
    for (int i = 0; i < 12; ++i) {  // 0.1 s in fine steps
        scene.Step(0.12f / 12);
        highest = std::max(highest, scene.camera().position.y);
        EXPECT_FLOAT_EQ(scene.camera().position.x, home.x);
    }
    EXPECT_GT(highest, home.y + 1);
    Run(0.1f);
    EXPECT_EQ(scene.camera().position, home);
}

TEST_F(CameraFitTest, ClearShakesInWholeUnitsForEightTenths) {
    Build(1080, 2340);
    Post(E::EMatch);
    bool moved = false;
    for (int i = 0; i < 40; ++i) {  // 0.67 s: still shaking
        scene.Step(kFrame);
        // Home's halves are exact in a float, so this difference has no rounding error and can be
        // compared with whole numbers.
        const engine::Vec3 off = scene.camera().position - home;
        EXPECT_EQ(off.x, std::round(off.x));
        EXPECT_EQ(off.y, std::round(off.y));
        EXPECT_LE(std::abs(off.x), 1.0f);
        // Without this flag a camera that never shook would pass the checks above.
        moved = moved || off.x != 0 || off.y != 0;
    }
    EXPECT_TRUE(moved);
    Run(0.2f);
    EXPECT_EQ(scene.camera().position, home);
}

TEST_F(CameraFitTest, BoomPulsesTheZoomAndComesBack) {
    Build(1080, 2340);
    const float s = size();
    Post(E::EBoom);
    Run(0.3f);
    EXPECT_NEAR(size(), 0.95f * s, 0.01f);
    Run(0.35f);
    EXPECT_FLOAT_EQ(size(), s);
    Run(0.3f);
    EXPECT_EQ(scene.camera().position, home);  // the 0.8 s shake is over too
}

TEST_F(CameraFitTest, LittleBoomIsShort) {
    Build(1080, 2340);
    const float s = size();
    Post(E::ELittleBoom);
    Run(0.1f);
    EXPECT_NEAR(size(), 0.95f * s, 0.01f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(size(), s);
    EXPECT_EQ(scene.camera().position, home);  // its shake lasts 0.3 s
}

// A second bomb during the zoom goes on from the size the first had reached, and both pulse
// about the fitted size: the camera always comes back to it.
class CameraFitSecondBomb : public CameraFitTest, public testing::WithParamInterface<E> {};

TEST_P(CameraFitSecondBomb, StartsFromTheSizeReachedAndReturnsToTheFittedSize) {
    const E second = GetParam();
    Build(1080, 2340);
    const float s = size();
    Post(E::EBoom);
    Run(0.15f);
    const float reached = size();
    ASSERT_LT(reached, s);
    Post(second);
    EXPECT_FLOAT_EQ(size(), reached);  // no jump
    Run(second == E::EBoom ? 0.3f : 0.1f);
    // The bottom is 0.95 of the size before both bombs, about 98.7; a pulse about a reached size
    // of, say, 101 would bottom near 96.
    EXPECT_NEAR(size(), 0.95f * s, 0.01f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(size(), s);
}

INSTANTIATE_TEST_SUITE_P(Bombs, CameraFitSecondBomb, testing::Values(E::EBoom, E::ELittleBoom));

TEST_F(CameraFitTest, ShakesOneAfterAnotherNeverLeaveTheCameraOffHome) {
    Build(1080, 2340);
    Post(E::EMatch);
    Run(0.25f);
    Post(E::EBoom);
    Run(0.1f);
    Post(E::EGroupDone);
    // Longer than the 0.8 s shake, so all three effects are over; a shake that took a shaken
    // position as home would leave a lasting offset.
    Run(1.0f);
    EXPECT_EQ(scene.camera().position, home);
}

TEST_F(CameraFitTest, ListenersGoWithTheScene) {
    {
        // Build is not called here, so this component is the only CameraFit on the shared bus. It
        // listens from Add on, before any frame has run.
        engine::Scene other;
        other.Add<CameraFit>();
        EXPECT_TRUE(NotificationCenter::Get().HasEventListener(E::ELittleBoom));
    }
    EXPECT_FALSE(NotificationCenter::Get().HasEventListener(E::ELittleBoom));
}

}  // namespace
