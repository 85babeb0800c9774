// Static facade over the haptics. For now it records the pulses it would play, so the
// game's side can be tested; with haptics switched off nothing is played or recorded.
#pragma once

#include <vector>

class HapitcManager {
public:
    struct Pulse {
        float amplitude, frequency;
    };

    // One short pulse; both values 0..1.
    static void PlayEmphasis(float amplitude, float frequency);
    static void PlayPreset(int presetType);
    static void SetHapticsActive(bool active);
    static bool IsActive();

    static const std::vector<Pulse>& Pulses();
    static void ClearRecord();

private:
    static inline bool active_ = true;
    static inline std::vector<Pulse> pulses_;
};
