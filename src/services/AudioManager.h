// Keeps the sound-effect instances the game starts, under serial ids, and the one music
// instance. Finished effects are freed by a release that runs every m_ReleaseInterval
// seconds (OnUpdate, once per frame).
#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

#include "platform/audio/EventInstance.h"
#include "platform/audio/System.h"
#include "platform/engine/Math.h"

class AudioManager {
public:
    static constexpr size_t kPlayedLimit = 1024;

    explicit AudioManager(int32_t releaseInterval = 120,
                          audio::System& system = audio::System::Main());
    // Stops and releases every instance it holds.
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Serial id of the started effect (0, 1, 2, ...), or -1 for an empty path.
    int32_t PlayAudio(const std::string& eventPath, float volume,
                      const std::string& parameterName = {}, float value = 0, bool is3D = false,
                      const engine::Vec3& pos3D = {});

    // Restarts the music with this path and volume (from the beginning, even when it is the
    // music already playing).
    void PlayBGM(const std::string& bgmPath, float volume);
    void SetBGMVolume(float value);
    // Restarts the music first when there is no music instance.
    void PauseBGM(bool pause);
    void StopBGM();
    void StartBGM();
    void BGMSwitch(const std::string& switchName, float value);

    bool StopAudio(int32_t serialId, audio::StopMode mode);
    bool PausedAudio(int32_t serialId, bool paused);
    bool SetParameterForAudio(int32_t serialId, const std::string& parameterName, float value);
    void StopAllAudio();
    void Shutdown();

    // The periodic release of finished effects.
    void OnUpdate();

    std::string m_CurrBGMAudio;
    float m_CurrBGMMaxVolume = 1;
    audio::EventInstance BGMEvent;
    int32_t m_ReleaseInterval;
    float m_NextReleaseTime;
    int32_t m_Serial = 0;
    // Entries come from a pool of our own, so that starting a sound reuses freed nodes
    // instead of asking the heap each time.
    std::pmr::unsynchronized_pool_resource m_EventsPool;
    std::pmr::map<int32_t, audio::EventInstance> m_CurrAudioEventsDic{&m_EventsPool};
    std::vector<int32_t> m_NeedRemoveList;

    // The effect paths PlayAudio was asked to play, oldest first (the latest kPlayedLimit).
    std::vector<std::string> played;

private:
    void RestartBGM();
    // The stored instance of a serial id, when it is still valid.
    audio::EventInstance* Live(int32_t serialId);

    audio::System& system_;
};
