// The game's audio facade: sound effects at the player's sound volume.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "services/AudioManager.h"

class ConfigCtrl;

class AudioComponent : public engine::Component {
public:
    AudioManager m_AudioManager;
    ConfigCtrl* configCtrl = nullptr;

    void PlayAudio(const std::string& eventPath);
};
