// The preset patterns, each one pulse of its own strength, pitch and length.
#pragma once

#include <optional>

#include "platform/haptics/HapticPulse.h"

namespace haptics {

enum class Preset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

// nullopt for a value that names no preset.
std::optional<HapticPulse> PresetPulse(int preset);

}  // namespace haptics
