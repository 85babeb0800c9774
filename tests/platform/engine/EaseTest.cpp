/*
 * Checks Evaluate for the easing curves at three levels. The parameterised suite runs the rules
 * shared by all entries of kAll: exact ends, clamping and no jump near an end. A table then pins
 * single points of chosen curves, and a sweep checks that the curves without overshoot keep
 * rising. A new curve gets the shared checks only once it is added to kAll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Ease.h"

namespace engine {
namespace {

constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

class EveryEase : public testing::TestWithParam<Ease> {};

TEST_P(EveryEase, EndsAreExactAndOutsideIsClamped) {
    const Ease e = GetParam();
    // The ends are compared exactly, since a formula that merely comes close would leave a
    // finished tween slightly off its target.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 3.0f), 1.0f);
    // NaN fails every ordered comparison, so a plain clamp could let it through; it has to count
    // as the start.
    EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A curve that jumps at an end would make tweens snap on their first or last frame.
TEST_P(EveryEase, ApproachesItsEndsContinuously) {
    const Ease e = GetParam();
    // The tolerance leaves room for steep curves: InExpo as 2^(10t - 10) is still about 0.001
    // here, and OutCirc has already climbed to about 0.0014.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, testing::ValuesIn(kAll));

TEST(Ease, KnownValuesOfTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out curves are sampled on both sides of the middle where the halves use different
    // formulas: InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and 1 - 2 * 0.25^2 = 0.875 at 0.75.
    // InBounce mirrors OutBounce, so 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0 by the 1.70158 overshoot
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first landing
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, CurvesWithoutOvershootNeverGoBack) {
    // Elastic, Back and Bounce are left out because they swing past an end or fall back between
    // landings.
    const Ease rising[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                           Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                           Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                           Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,  Ease::InOutQuint,
                           Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                           Ease::OutCirc,    Ease::InOutCirc};
    for (const Ease e : rising) {
        float last = 0;
        for (int i = 1; i <= 200; ++i) {
            // Step 200 is exactly 1, so the sweep includes the end of the curve.
            const float v = Evaluate(e, static_cast<float>(i) / 200);
            ASSERT_GE(v, last) << "ease " << static_cast<int>(e) << " at step " << i;
            ASSERT_LE(v, 1.0f);
            last = v;
        }
    }
}

}  // namespace
}  // namespace engine
