/*
 * Carries each call on a handle over to the voice it names. The calls go through WithVoice, which
 * takes the System's mutex, looks the voice up by id and runs a lambda on it, so none of them can
 * overlap a mix on the audio thread. The handle keeps an id and no pointer to the voice, so a
 * voice already freed is just not found. Getters set a fallback value first and return it when the
 * lambda did not run.
 */
#include "platform/audio/EventInstance.h"

#include <cmath>

#include "platform/audio/System.h"

namespace audio {

// The mutex is not recursive, so `f` must not call a System or handle method that locks it again.
template <class F>
bool EventInstance::WithVoice(F&& f) const {
    if (!system_) return false;
    const std::lock_guard lock(system_->mutex_);
    Voice* v = system_->FindLive(id_);
    if (!v) return false;
    f(*v);
    return true;
}

bool EventInstance::isValid() const {
    return WithVoice([](Voice&) {});
}

bool EventInstance::Start() {
    return WithVoice([](Voice& v) { v.Start(); });
}

bool EventInstance::Stop(StopMode mode) {
    return WithVoice([mode](Voice& v) { v.Stop(mode); });
}

bool EventInstance::Release() {
    // From here on FindLive rejects the id, so a second Release returns false.
    return WithVoice([](Voice& v) { v.released = true; });
}

bool EventInstance::SetPaused(bool paused) {
    return WithVoice([paused](Voice& v) { v.paused = paused; });
}

bool EventInstance::GetPaused() const {
    bool paused = false;
    WithVoice([&](Voice& v) { paused = v.paused; });
    return paused;
}

bool EventInstance::SetVolume(float value) {
    if (!std::isfinite(value)) return false;
    // Stored before the lookup, so the handle remembers it even with no voice; -0.5 becomes 0.
    volume = value < 0 ? 0 : value;
    return WithVoice([this](Voice& v) { v.volume = volume; });
}

bool EventInstance::SetParameter(const std::string& name, float value) {
    if (!std::isfinite(value)) return false;
    bool known = false;
    // `known` stays false both without a voice and for a name the event lacks.
    WithVoice([&](Voice& v) { known = v.SetParameter(name, value); });
    return known;
}

std::optional<float> EventInstance::GetParameter(const std::string& name) const {
    std::optional<float> value;
    WithVoice([&](Voice& v) {
        const auto it = v.parameters.find(name);
        if (it != v.parameters.end()) value = it->second;
    });
    return value;
}

bool EventInstance::Set3DPosition(const engine::Vec3& position) {
    return WithVoice([&](Voice& v) { v.position3D = position; });
}

std::optional<engine::Vec3> EventInstance::Get3DPosition() const {
    std::optional<engine::Vec3> position;
    WithVoice([&](Voice& v) { position = v.position3D; });
    return position;
}

PlaybackState EventInstance::GetPlaybackState() const {
    PlaybackState state = PlaybackState::Stopped;
    WithVoice([&](Voice& v) { state = v.State(); });
    return state;
}

std::string EventInstance::path() const {
    std::string p;
    WithVoice([&](Voice& v) { p = v.desc->path; });
    return p;
}

}  // namespace audio
