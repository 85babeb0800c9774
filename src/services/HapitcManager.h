// Static facade over the haptics: the game's vibration pulses behind the settings switch.
// With haptics switched off nothing is played or recorded.
#pragma once

#include <vector>

#include "platform/haptics/Haptics.h"

class HapitcManager {
public:
    using Pulse = haptics::HapticPulse;

    // One short pulse; both values 0..1.
    static void PlayEmphasis(float amplitude, float frequency);
    // One of the preset patterns (haptics::Preset); an unknown value plays nothing.
    static void PlayPreset(int presetType);
    static void SetHapticsActive(bool active);
    static bool IsActive();

    // The pulses played (the latest ones), for tests.
    static const std::vector<Pulse>& Pulses();
    static void ClearRecord();
};
