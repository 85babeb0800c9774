/*
 * Checks that HapitcManager records pulses only while haptics are on, clearing its static record
 * before and after so that pulses from one test are not counted in another.
 */
#include <gtest/gtest.h>

#include "platform/haptics/Preset.h"
#include "services/HapitcManager.h"

namespace {

TEST(HapitcManagerTest, SwitchedOffPlaysNoPulse) {
    HapitcManager::ClearRecord();
    HapitcManager::SetHapticsActive(false);
    HapitcManager::PlayEmphasis(1, 1);
    HapitcManager::PlayPreset(static_cast<int>(haptics::Preset::HeavyImpact));
    EXPECT_TRUE(HapitcManager::Pulses().empty());

    HapitcManager::SetHapticsActive(true);
    HapitcManager::PlayEmphasis(0.8f, 0.4f);
    ASSERT_EQ(HapitcManager::Pulses().size(), 1u);
    EXPECT_EQ(HapitcManager::Pulses()[0].amplitude, 0.8f);
    EXPECT_EQ(HapitcManager::Pulses()[0].frequency, 0.4f);
    HapitcManager::PlayPreset(static_cast<int>(haptics::Preset::Success));
    // 99 adds no pulse: the emphasis and the Success preset alone make the 2 counted below.
    HapitcManager::PlayPreset(99);
    EXPECT_EQ(HapitcManager::Pulses().size(), 2u);
    HapitcManager::ClearRecord();
}

}  // namespace
