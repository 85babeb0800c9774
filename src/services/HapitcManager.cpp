#include "services/HapitcManager.h"

void HapitcManager::PlayEmphasis(float amplitude, float frequency) {
    if (!active_) return;
    pulses_.push_back({amplitude, frequency});
}

// No preset is used by the game yet.
void HapitcManager::PlayPreset(int) {}

void HapitcManager::SetHapticsActive(bool active) {
    active_ = active;
}

bool HapitcManager::IsActive() {
    return active_;
}

const std::vector<HapitcManager::Pulse>& HapitcManager::Pulses() {
    return pulses_;
}

void HapitcManager::ClearRecord() {
    pulses_.clear();
}
