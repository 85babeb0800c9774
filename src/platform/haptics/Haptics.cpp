/*
 * Turns requests for haptic feedback into pulses that all pass one private gate. PlayEmphasis and
 * PlayPreset each build a pulse and hand it to Play, which checks the switch, records the pulse
 * and then passes it to the device if one is open.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/haptics/RumbleDevice.h"

namespace haptics {

namespace {

float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

Haptics::Haptics() {
    record_.reserve(kRecordLimit);  // a pulse of a long game is recorded without asking the heap
}
Haptics::~Haptics() = default;

Haptics& Haptics::Main() {
    static Haptics haptics;
    return haptics;
}

bool Haptics::OpenDevice() {
    if (!device_) device_ = RumbleDevice::Open();
    return device_ != nullptr;
}

void Haptics::CloseDevice() {
    device_.reset();
}

bool Haptics::PlayEmphasis(float amplitude, float frequency) {
    return Play({Unit(amplitude), Unit(frequency), kEmphasisSeconds});
}

bool Haptics::PlayPreset(int preset) {
    const auto pulse = PresetPulse(preset);
    return pulse && Play(*pulse);
}

bool Haptics::Play(const HapticPulse& pulse) {
    if (!active_) return false;
    // Dropping the oldest first keeps the size within the reserved capacity, so push_back does not
    // reallocate.
    if (record_.size() >= kRecordLimit) record_.erase(record_.begin());
    record_.push_back(pulse);
    if (device_) device_->Play(pulse);
    return true;
}

}  // namespace haptics
