#include "services/AudioComponent.h"

#include "services/ConfigCtrl.h"

void AudioComponent::PlayAudio(const std::string& eventPath) {
    const float volume = configCtrl ? configCtrl->soundVolume : 1.0f;
    m_AudioManager.PlayAudio(eventPath, volume);
}
