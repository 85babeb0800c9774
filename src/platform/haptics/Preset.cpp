/*
 * Looks a preset number up in a constant table whose rows follow the order of the Preset enum.
 */
#include "platform/haptics/Preset.h"

#include <array>

namespace haptics {

std::optional<HapticPulse> PresetPulse(int preset) {
    static constexpr std::array<HapticPulse, 7> kPulses = {{
        {0.3f, 0.9f, 0.02f},  // Selection
        {0.7f, 0.7f, 0.08f},  // Success
        {0.8f, 0.4f, 0.12f},  // Warning
        {1.0f, 0.2f, 0.18f},  // Failure
        {0.4f, 0.8f, 0.03f},  // LightImpact
        {0.7f, 0.5f, 0.05f},  // MediumImpact
        {1.0f, 0.3f, 0.07f},  // HeavyImpact
    }};
    // Tested before the cast, which would turn -1 into a huge index; 0 to 6 pass.
    if (preset < 0 || preset >= static_cast<int>(kPulses.size())) return std::nullopt;
    return kPulses[static_cast<size_t>(preset)];
}

}  // namespace haptics
