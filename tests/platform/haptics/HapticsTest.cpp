/*
 * Exercises the haptics object through its record of pulses, so that no controller is needed. Each
 * accepted call adds one pulse, which the tests read back to check clamping, refusals and the size
 * limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/haptics/Haptics.h"

namespace haptics {
namespace {

TEST(Haptics, PulsesAreClampedAndRecordedOnlyWhileActive) {
    Haptics h;
    EXPECT_TRUE(h.active());
    EXPECT_FALSE(h.hasDevice());  // nothing opened
    // Out-of-range values are accepted and clamped: 1.5 is recorded as 1 and -0.2 as 0. NaN, which
    // an ordinary comparison would let through, is recorded as 0.
    EXPECT_TRUE(h.PlayEmphasis(1.5f, -0.2f));
    EXPECT_TRUE(h.PlayEmphasis(std::nanf(""), 0.5f));
    ASSERT_EQ(h.Pulses().size(), 2u);
    EXPECT_EQ(h.Pulses()[0].amplitude, 1);
    EXPECT_EQ(h.Pulses()[0].frequency, 0);
    EXPECT_EQ(h.Pulses()[0].seconds, Haptics::kEmphasisSeconds);
    EXPECT_EQ(h.Pulses()[1].amplitude, 0);

    h.SetActive(false);
    EXPECT_FALSE(h.PlayEmphasis(1, 1));
    EXPECT_FALSE(h.PlayPreset(static_cast<int>(Preset::Selection)));
    EXPECT_EQ(h.Pulses().size(), 2u);
    h.SetActive(true);
    EXPECT_TRUE(h.PlayPreset(static_cast<int>(Preset::Failure)));
    EXPECT_FALSE(h.PlayPreset(-1));
    // One past HeavyImpact is already out of range. Refused presets leave no pulse, so the count
    // goes from 2 to 3 for Failure alone.
    EXPECT_FALSE(h.PlayPreset(static_cast<int>(Preset::HeavyImpact) + 1));
    EXPECT_EQ(h.Pulses().size(), 3u);
    EXPECT_EQ(h.Pulses().back().amplitude,
              PresetPulse(static_cast<int>(Preset::Failure))->amplitude);
}

TEST(Haptics, RecordKeepsTheLatestPulses) {
    Haptics h;
    // The last index is kRecordLimit + 9, which is odd only while the limit is even.
    for (size_t i = 0; i < Haptics::kRecordLimit + 10; ++i)
        h.PlayEmphasis(static_cast<float>(i % 2), 1);
    EXPECT_EQ(h.Pulses().size(), Haptics::kRecordLimit);
    EXPECT_EQ(h.Pulses().back().amplitude, 1);  // the last one played (odd index)
    h.ClearRecord();
    EXPECT_TRUE(h.Pulses().empty());
}

// Where SDL finds no controller (as here), opening is quiet and play still records.
TEST(Haptics, NoControllerIsNotAnError) {
    Haptics h;
    if (h.OpenDevice()) GTEST_SKIP() << "a controller with rumble is attached";
    EXPECT_TRUE(h.PlayEmphasis(0.5f, 0.5f));
    EXPECT_EQ(h.Pulses().size(), 1u);
}

}  // namespace
}  // namespace haptics
