/*
 * Connects the audio manager to the component life cycle and fills in the configured volumes where
 * the caller gives none. Update drives both the sound system and the manager's clean-up, and
 * OnDestroy silences everything. The remaining calls go straight to the manager, which holds all
 * the playback state.
 */
#include "services/AudioComponent.h"

#include "platform/audio/System.h"
#include "platform/engine/Time.h"
#include "services/ConfigCtrl.h"

void AudioComponent::Start() {
    // The scene may have set another interval after the manager was made.
    m_AudioManager.m_ReleaseInterval = m_ReleaseInterval;
}

// The system steps before the manager looks for finished effects, so one that ends in this step
// can be released in the same frame.
void AudioComponent::Update() {
    // Sound runs in real time; on the silent device this step is what moves it on.
    audio::System::Main().Update(engine::Time::unscaledDeltaTime);
    OnUpdate();
}

void AudioComponent::OnDestroy() {
    Shutdown();
}

// The serial id is dropped here, so a caller that needs to stop or change the effect later must
// use the longer overload.
void AudioComponent::PlayAudio(const std::string& eventPath) {
    const float volume = configCtrl ? configCtrl->soundVolume : 1.0f;
    m_AudioManager.PlayAudio(eventPath, volume);
}

// The volume is passed on as given; the configured sound volume is not applied to it.
int32_t AudioComponent::PlayAudio(const std::string& eventPath, float volume,
                                  const std::string& parameterName, float value, bool is3D,
                                  const engine::Vec3& pos3D) {
    return m_AudioManager.PlayAudio(eventPath, volume, parameterName, value, is3D, pos3D);
}

// The configured volume is read once, at this call; a later change reaches the playing music
// through SetBGMVolume.
void AudioComponent::PlayBGM(const std::string& bgmPath) {
    PlayBGM(bgmPath, configCtrl ? configCtrl->bgmVolume : 1.0f);
}

void AudioComponent::PlayBGM(const std::string& bgmPath, float volume) {
    m_AudioManager.PlayBGM(bgmPath, volume);
}

void AudioComponent::SetBGMVolume(float value) {
    m_AudioManager.SetBGMVolume(value);
}

void AudioComponent::PauseBGM(bool pause) {
    m_AudioManager.PauseBGM(pause);
}

void AudioComponent::StopBGM() {
    m_AudioManager.StopBGM();
}

void AudioComponent::StartBGM() {
    m_AudioManager.StartBGM();
}

void AudioComponent::BGMSwitch(const std::string& switchName, float value) {
    m_AudioManager.BGMSwitch(switchName, value);
}

// Takes an id from the longer PlayAudio; false also means that no live effect has that id.
bool AudioComponent::StopAudio(int32_t serialId, audio::StopMode mode) {
    return m_AudioManager.StopAudio(serialId, mode);
}

bool AudioComponent::PausedAudio(int32_t serialId, bool paused) {
    return m_AudioManager.PausedAudio(serialId, paused);
}

bool AudioComponent::SetParameterForAudio(int32_t serialId, const std::string& parameterName,
                                          float value) {
    return m_AudioManager.SetParameterForAudio(serialId, parameterName, value);
}

void AudioComponent::StopAllAudio() {
    m_AudioManager.StopAllAudio();
}

void AudioComponent::Shutdown() {
    m_AudioManager.Shutdown();
}

void AudioComponent::OnUpdate() {
    m_AudioManager.OnUpdate();
}
