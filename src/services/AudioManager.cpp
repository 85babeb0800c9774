/*
 * Plays sound effects under serial ids and one piece of background music through a separate
 * instance. PlayAudio stores each valid instance in m_CurrAudioEventsDic, where the control
 * methods find it through Live. Entries leave by StopAudio, StopAllAudio or the periodic sweep in
 * OnUpdate, which has to be called regularly for finished effects to be released.
 */
#include "services/AudioManager.h"

#include "platform/engine/Time.h"

AudioManager::AudioManager(int32_t releaseInterval, audio::System& system)
    : m_ReleaseInterval(releaseInterval),
      m_NextReleaseTime(static_cast<float>(engine::Time::time)),
      system_(system) {
    // The record of a long game, and the release's scratch list, grow without asking the heap.
    played.reserve(kPlayedLimit);
    m_NeedRemoveList.reserve(kPlayedLimit);
}

AudioManager::~AudioManager() {
    StopAllAudio();
    BGMEvent.Stop(audio::StopMode::Immediate);
    BGMEvent.Release();
}

int32_t AudioManager::PlayAudio(const std::string& eventPath, float volume,
                                const std::string& parameterName, float value, bool is3D,
                                const engine::Vec3& pos3D) {
    if (eventPath.empty()) return -1;
    // Dropping the oldest path first keeps the record within its reserved capacity.
    if (played.size() >= kPlayedLimit) played.erase(played.begin());
    played.push_back(eventPath);

    audio::EventInstance instance = system_.CreateInstance(eventPath);
    // Volume, parameter and position are set before Start, so the effect begins with them.
    instance.SetVolume(volume);
    if (!parameterName.empty()) instance.SetParameter(parameterName, value);
    if (is3D) instance.Set3DPosition(pos3D);
    instance.Start();
    // An event the bank does not have (already logged) gives nothing to keep; its id is
    // still used up, so later ids stay the same.
    if (instance.isValid()) m_CurrAudioEventsDic[m_Serial] = instance;
    return m_Serial++;
}

void AudioManager::PlayBGM(const std::string& bgmPath, float volume) {
    m_CurrBGMAudio = bgmPath;
    m_CurrBGMMaxVolume = volume;
    RestartBGM();
}

// Rebuilds the music from the path and volume that PlayBGM stored; with no path yet it does
// nothing.
void AudioManager::RestartBGM() {
    if (m_CurrBGMAudio.empty()) return;
    // The old instance is ended before its handle is overwritten, since nothing here could stop it
    // afterwards.
    if (BGMEvent.isValid()) {
        BGMEvent.Stop(audio::StopMode::Immediate);
        BGMEvent.Release();
    }
    BGMEvent = system_.CreateInstance(m_CurrBGMAudio);
    BGMEvent.SetVolume(0);
    BGMEvent.Start();
    BGMEvent.SetVolume(m_CurrBGMMaxVolume);
}

void AudioManager::SetBGMVolume(float value) {
    BGMEvent.SetVolume(value);
}

void AudioManager::PauseBGM(bool pause) {
    // A lost instance is created anew from the stored path, so the music then begins again before
    // the pause state is applied.
    if (!BGMEvent.isValid()) RestartBGM();
    BGMEvent.SetPaused(pause);
}

// The instance is not released, so StartBGM can start the same one again.
void AudioManager::StopBGM() {
    BGMEvent.Stop(audio::StopMode::Immediate);
}

void AudioManager::StartBGM() {
    BGMEvent.Start();
}

void AudioManager::BGMSwitch(const std::string& switchName, float value) {
    BGMEvent.SetParameter(switchName, value);
}

// The pointer leads into the map and holds only until that entry is erased. Null covers both an
// unknown id and an instance that is no longer valid.
audio::EventInstance* AudioManager::Live(int32_t serialId) {
    const auto it = m_CurrAudioEventsDic.find(serialId);
    if (it == m_CurrAudioEventsDic.end() || !it->second.isValid()) return nullptr;
    return &it->second;
}

bool AudioManager::StopAudio(int32_t serialId, audio::StopMode mode) {
    audio::EventInstance* instance = Live(serialId);
    if (!instance) return false;
    const bool stopped = instance->Stop(mode);
    instance->Release();
    // Comes last because it destroys what `instance` points to; the result was saved above.
    m_CurrAudioEventsDic.erase(serialId);
    return stopped;
}

bool AudioManager::PausedAudio(int32_t serialId, bool paused) {
    audio::EventInstance* instance = Live(serialId);
    return instance && instance->SetPaused(paused);
}

bool AudioManager::SetParameterForAudio(int32_t serialId, const std::string& parameterName,
                                        float value) {
    audio::EventInstance* instance = Live(serialId);
    return instance && instance->SetParameter(parameterName, value);
}

void AudioManager::StopAllAudio() {
    for (auto& [id, instance] : m_CurrAudioEventsDic) {
        if (!instance.isValid()) continue;
        instance.Stop(audio::StopMode::Immediate);
        instance.Release();
    }
    // m_Serial keeps counting, so ids given out before are not reused for later effects.
    m_CurrAudioEventsDic.clear();
}

void AudioManager::Shutdown() {
    StopAllAudio();
    StopBGM();
}

void AudioManager::OnUpdate() {
    const float now = static_cast<float>(engine::Time::time);
    // m_NextReleaseTime holds the time of the last sweep. With an interval of 120 and a sweep at
    // 300, a call at 420 still returns and the first one after 420 sweeps.
    if (now <= m_NextReleaseTime + static_cast<float>(m_ReleaseInterval)) return;
    m_NextReleaseTime = now;
    m_NeedRemoveList.clear();
    for (auto& [id, instance] : m_CurrAudioEventsDic) {
        if (!instance.isValid() || instance.GetPlaybackState() != audio::PlaybackState::Stopped)
            continue;
        instance.Stop(audio::StopMode::Immediate);
        instance.Release();
        // Ids are collected and erased after the loop, because erasing the current entry would
        // break the iteration.
        m_NeedRemoveList.push_back(id);
    }
    for (const int32_t id : m_NeedRemoveList) m_CurrAudioEventsDic.erase(id);
    m_NeedRemoveList.clear();
}
