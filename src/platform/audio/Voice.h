// What the mixer keeps of one event instance: where it is in its sound, how loud, and
// whether it is starting, playing, fading out or stopped.
#pragma once

#include <map>
#include <memory>
#include <memory_resource>
#include <string>

#include "platform/audio/Bank.h"
#include "platform/engine/Math.h"

namespace audio {

enum class PlaybackState { Playing, Paused, Stopped, Starting, Stopping };
enum class StopMode { Immediate, AllowFadeout };

struct Voice {
    enum class Phase { Stopped, Starting, Playing, Stopping };

    // The parameter values come from `memory` (the mixer's pool: starting a sound then asks
    // the heap for nothing once the pool has warmed up).
    explicit Voice(std::shared_ptr<const EventDescription> description,
                   std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    PlaybackState State() const;
    void Start();
    void Stop(StopMode mode);
    // Clamped to the parameter's range; false for a name the event does not have.
    bool SetParameter(const std::string& name, float value);
    float TargetGain() const;    // event volume x instance volume x volume parameters
    double PitchFactor() const;  // product of the pitch parameters

    std::shared_ptr<const EventDescription> desc;
    Phase phase = Phase::Stopped;
    bool paused = false;
    bool released = false;  // freed by the system once stopped
    double position = 0;    // in samples of the sound
    float volume = 1;
    float gain = -1;      // gain reached by the last mix; negative before the first
    double fadeLeft = 0;  // seconds of fade-out still to go
    std::pmr::map<std::string, float> parameters;
    engine::Vec3 position3D{};
};

}  // namespace audio
