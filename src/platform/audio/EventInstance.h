// A handle to one playable instance of a bank event. Copies refer to the same instance.
// After Release the handle is no longer valid; the sound itself plays on (a fade-out
// finishes) and is freed by the system once it has stopped. Every call on an invalid
// handle does nothing and reports failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/audio/Voice.h"
#include "platform/engine/Math.h"

namespace audio {

class System;

class EventInstance {
public:
    EventInstance() = default;

    bool isValid() const;
    // Plays from the beginning (again, when already playing).
    bool Start();
    bool Stop(StopMode mode);
    bool Release();
    bool SetPaused(bool paused);
    bool GetPaused() const;
    // 0 silent .. 1 full; negative counts as 0, a non-finite value is refused.
    bool SetVolume(float value);
    bool SetParameter(const std::string& name, float value);
    std::optional<float> GetParameter(const std::string& name) const;
    bool Set3DPosition(const engine::Vec3& position);
    std::optional<engine::Vec3> Get3DPosition() const;
    // Stopped for an invalid handle.
    PlaybackState GetPlaybackState() const;
    // The event path; empty for an invalid handle.
    std::string path() const;

    // The volume last asked of this handle, kept even while it is not valid.
    float volume = 1;

private:
    friend class System;
    EventInstance(System* system, uint32_t id) : system_(system), id_(id) {}

    // Runs `f` on the live voice under the system's lock; false when there is none.
    template <class F>
    bool WithVoice(F&& f) const;

    System* system_ = nullptr;
    uint32_t id_ = 0;
};

}  // namespace audio
