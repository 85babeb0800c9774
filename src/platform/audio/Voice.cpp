/*
 * Moves one sound through its phases and works out how loud and how fast it should play. Start and
 * Stop set the phase, while the step to Playing and the running down of `fadeLeft` are not done
 * here. Gain and pitch are computed from the current parameters at each call, so a changed
 * parameter shows at the next one.
 */
#include "platform/audio/Voice.h"

#include <algorithm>

namespace audio {

Voice::Voice(std::shared_ptr<const EventDescription> description, std::pmr::memory_resource* memory)
    : desc(std::move(description)), parameters(memory) {
    // TargetGain and PitchFactor read these with at(), which throws for a missing name, so every
    // described parameter gets its entry here.
    for (const auto& [name, p] : desc->parameters) parameters[name] = p.defaultValue;
}

PlaybackState Voice::State() const {
    if (phase == Phase::Stopped) return PlaybackState::Stopped;
    if (paused) return PlaybackState::Paused;
    switch (phase) {
        case Phase::Starting:
            return PlaybackState::Starting;
        case Phase::Stopping:
            return PlaybackState::Stopping;
        default:
            return PlaybackState::Playing;
    }
}

void Voice::Start() {
    phase = Phase::Starting;
    position = 0;
    fadeLeft = 0;
    gain = -1;
}

void Voice::Stop(StopMode mode) {
    if (phase == Phase::Stopped) return;
    // A sound that has not sounded yet has nothing to fade.
    if (mode == StopMode::Immediate || desc->fadeOut <= 0 || phase == Phase::Starting) {
        phase = Phase::Stopped;
        return;
    }
    // A repeated fading stop leaves the fade under way; refilling `fadeLeft` on each call could
    // keep the sound from ending.
    if (phase == Phase::Stopping) return;
    phase = Phase::Stopping;
    fadeLeft = desc->fadeOut;
}

bool Voice::SetParameter(const std::string& name, float value) {
    const auto it = desc->parameters.find(name);
    if (it == desc->parameters.end()) return false;
    parameters[name] = std::clamp(value, it->second.min, it->second.max);
    return true;
}

float Voice::TargetGain() const {
    float g = desc->volume * volume;
    for (const auto& [name, p] : desc->parameters)
        if (p.affects == ParameterDescription::Affects::Volume) g *= parameters.at(name);
    return std::max(g, 0.0f);
}

double Voice::PitchFactor() const {
    double f = 1;
    for (const auto& [name, p] : desc->parameters)
        if (p.affects == ParameterDescription::Affects::Pitch) f *= parameters.at(name);
    // Keeps the factor positive; a NaN fails the comparison too and becomes 0.01.
    return f > 0.01 ? f : 0.01;
}

}  // namespace audio
