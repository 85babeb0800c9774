// The game's audio facade: sound effects at the player's sound volume, the music at the
// music volume, and once per frame the engine's step and the release of finished effects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/Clip.h"
#include "platform/engine/Component.h"
#include "services/AudioManager.h"

class ConfigCtrl;

class AudioComponent : public engine::Component {
public:
    int32_t m_ReleaseInterval = 120;
    AudioManager m_AudioManager{m_ReleaseInterval};
    // The UI toolkit's button click sound (the scene may give another).
    audio::Clip buttonClickClip{"event:/buttonClick"};
    ConfigCtrl* configCtrl = nullptr;  // null: full volume

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PlayAudio(const std::string& eventPath);
    int32_t PlayAudio(const std::string& eventPath, float volume, const std::string& parameterName,
                      float value, bool is3D, const engine::Vec3& pos3D);
    void PlayBGM(const std::string& bgmPath);
    void PlayBGM(const std::string& bgmPath, float volume);
    void SetBGMVolume(float value);
    void PauseBGM(bool pause);
    void StopBGM();
    void StartBGM();
    void BGMSwitch(const std::string& switchName, float value);
    bool StopAudio(int32_t serialId, audio::StopMode mode);
    bool PausedAudio(int32_t serialId, bool paused);
    bool SetParameterForAudio(int32_t serialId, const std::string& parameterName, float value);
    void StopAllAudio();
    void Shutdown();
    void OnUpdate();
};
