/*
 * Adds the voices into one float buffer, or works out by arithmetic where the same number of
 * frames would leave them. Render and Advance are two routes over the same state (phase, position,
 * fade and gain), so a change to the timing in Mix needs its match in Skip. Neither removes a
 * voice; FreeStoppedReleased does that separately. Nothing here locks: System and the device
 * callback hold the mutex around these calls.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// A paused voice is passed over whole, so its position and remaining fade wait for it to resume.
bool Sounding(const Voice& v) {
    return v.phase != Voice::Phase::Stopped && !v.paused;
}

}  // namespace

void Mixer::Render(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    for (auto& [id, v] : voices_) Mix(v, out, frames, channels);
    // Clamped only after all voices are in: 0.7 + 0.6 - 0.5 stays 0.8, while clamping along the
    // way would give 0.5.
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    for (auto& [id, v] : voices_) Skip(v, frames);
}

void Mixer::FreeStoppedReleased() {
    std::erase_if(voices_, [](const auto& entry) {
        return entry.second.released && entry.second.phase == Voice::Phase::Stopped;
    });
}

int64_t Mixer::FadeFrames(const Voice& v) const {
    // Rounded because seconds turned back into frames may land just under a whole number, and
    // truncating would lose a frame. 0.05 s at 44100 Hz is 2205 frames.
    return std::llround(v.fadeLeft * outputRate_);
}

void Mixer::Mix(Voice& v, float* out, int frames, int channels) const {
    if (!Sounding(v)) return;
    if (v.phase == Voice::Phase::Starting) v.phase = Voice::Phase::Playing;
    const std::vector<float>& s = v.desc->sound->samples;
    // An empty sound has no sample to read below, even when it loops.
    if (s.empty()) {
        v.phase = Voice::Phase::Stopped;
        return;
    }
    const size_t len = s.size();
    // Source samples per output frame: a 22050 Hz sound at pitch 2 on a 44100 Hz output steps by
    // 1.
    const double step = v.desc->sound->sampleRate * v.PitchFactor() / outputRate_;
    const float target = v.TargetGain();
    // A negative gain marks a fresh start, which begins at the target instead of gliding.
    const float from = v.gain < 0 ? target : v.gain;
    int64_t fadeFrames = FadeFrames(v);
    const double fadeTotal = static_cast<double>(v.desc->fadeOut) * outputRate_;
    for (int i = 0; i < frames; ++i) {
        // Volume changes glide over the block so they never click.
        float g = from + (target - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
        if (v.phase == Voice::Phase::Stopping) {
            if (fadeFrames <= 0) {
                v.phase = Voice::Phase::Stopped;
                break;
            }
            // Falls in a straight line from 2205/2205 to 1/2205 for a 2205-frame fade. Voice::Stop
            // enters Stopping only with a positive fadeOut, so the divisor is not zero.
            g *= static_cast<float>(static_cast<double>(fadeFrames) / fadeTotal);
            --fadeFrames;
        }
        const size_t i0 = static_cast<size_t>(v.position);
        // The last sample blends into the first when looping, otherwise into itself: with 4
        // samples, position 3.25 reads 3 and 0, or 3 twice.
        const size_t i1 = i0 + 1 < len ? i0 + 1 : (v.desc->loop ? 0 : i0);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        const float x = (s[i0] + (s[i1] - s[i0]) * frac) * g;
        for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] += x;
        v.position += step;
        if (v.position >= static_cast<double>(len)) {
            if (!v.desc->loop) {
                v.phase = Voice::Phase::Stopped;
                break;
            }
            // Keeps the overshoot, so 100.5 in 100 samples goes on at 0.5, and copes with a step
            // longer than the sound.
            v.position = std::fmod(v.position, static_cast<double>(len));
        }
    }
    if (v.phase == Voice::Phase::Stopping)
        v.fadeLeft = static_cast<double>(fadeFrames) / outputRate_;
    v.gain = target;
}

void Mixer::Skip(Voice& v, int64_t frames) const {
    if (!Sounding(v)) return;
    if (v.phase == Voice::Phase::Starting) v.phase = Voice::Phase::Playing;
    const double len = static_cast<double>(v.desc->sound->samples.size());
    const double n = static_cast<double>(frames);
    if (v.phase == Voice::Phase::Stopping) {
        // The mix stops at the first frame that finds no fade left.
        const int64_t fadeFrames = FadeFrames(v);
        // Equality does not stop the voice: skipping 100 of 100 frames leaves it Stopping with no
        // fade left, just as Mix does.
        if (frames > fadeFrames) {
            v.phase = Voice::Phase::Stopped;
            return;
        }
        v.fadeLeft = static_cast<double>(fadeFrames - frames) / outputRate_;
    }
    v.position += n * v.desc->sound->sampleRate * v.PitchFactor() / outputRate_;
    if (v.position >= len) {
        // The length test also ends an empty looping sound before fmod would divide by zero.
        if (!v.desc->loop || len <= 0) {
            v.phase = Voice::Phase::Stopped;
            return;
        }
        v.position = std::fmod(v.position, len);
    }
    v.gain = v.TargetGain();
}

}  // namespace audio
