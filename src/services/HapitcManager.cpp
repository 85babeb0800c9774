/*
 * Forwards each call to the object that haptics::Haptics::Main() returns and keeps no state here,
 * so the on/off switch and the pulse record are shared by all callers.
 */
#include "services/HapitcManager.h"

void HapitcManager::PlayEmphasis(float amplitude, float frequency) {
    haptics::Haptics::Main().PlayEmphasis(amplitude, frequency);
}

void HapitcManager::PlayPreset(int presetType) {
    haptics::Haptics::Main().PlayPreset(presetType);
}

void HapitcManager::SetHapticsActive(bool active) {
    haptics::Haptics::Main().SetActive(active);
}

bool HapitcManager::IsActive() {
    return haptics::Haptics::Main().active();
}

const std::vector<HapitcManager::Pulse>& HapitcManager::Pulses() {
    return haptics::Haptics::Main().Pulses();
}

void HapitcManager::ClearRecord() {
    haptics::Haptics::Main().ClearRecord();
}
