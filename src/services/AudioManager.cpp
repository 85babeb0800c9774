#include "services/AudioManager.h"

void AudioInstance::SetVolume(float v) {
    volume = v;
}

int AudioManager::PlayAudio(const std::string& eventPath, float) {
    if (eventPath.empty()) return -1;
    played.push_back(eventPath);
    return m_Serial++;
}
