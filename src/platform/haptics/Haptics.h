// The haptics: short pulses and preset patterns behind one global switch. Every pulse
// played is recorded (the latest kRecordLimit, for tests and tools) and sent to SDL rumble
// when a controller with rumble was opened.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/haptics/HapticPulse.h"
#include "platform/haptics/Preset.h"

namespace haptics {

class RumbleDevice;

class Haptics {
public:
    static constexpr size_t kRecordLimit = 4096;
    static constexpr float kEmphasisSeconds = 0.04f;

    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // The game's haptics.
    static Haptics& Main();

    // Looks for a controller with rumble; false (silently) when there is none.
    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return device_ != nullptr; }

    void SetActive(bool active) { active_ = active; }
    bool active() const { return active_; }

    // One short pulse; values are clamped to 0..1 (a non-finite value counts as 0).
    // False when haptics are off.
    bool PlayEmphasis(float amplitude, float frequency);
    // False when haptics are off or `preset` names no preset.
    bool PlayPreset(int preset);

    const std::vector<HapticPulse>& Pulses() const { return record_; }
    void ClearRecord() { record_.clear(); }

private:
    bool Play(const HapticPulse& pulse);

    bool active_ = true;
    std::vector<HapticPulse> record_;
    std::unique_ptr<RumbleDevice> device_;
};

}  // namespace haptics
