// Mixes the voices into the output, or, with no output (the silent device), only moves them
// on by the same number of frames, so starts, ends and fade-outs happen at the same times.
#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>

#include "platform/audio/Voice.h"

namespace audio {

class Mixer {
public:
    explicit Mixer(int outputRate = 44100) : outputRate_(outputRate) {}

    void SetOutputRate(int rate) { outputRate_ = rate > 0 ? rate : 44100; }
    int outputRate() const { return outputRate_; }

    // Overwrites `out` (interleaved, `channels` per frame) with the mix of `frames` frames.
    void Render(float* out, int frames, int channels);
    // Moves every voice on by `frames` frames without producing sound.
    void Advance(int64_t frames);
    // Frees the released voices that have stopped.
    void FreeStoppedReleased();

    std::pmr::map<uint32_t, Voice>& voices() { return voices_; }
    const std::pmr::map<uint32_t, Voice>& voices() const { return voices_; }

private:
    void Mix(Voice& v, float* out, int frames, int channels) const;
    void Skip(Voice& v, int64_t frames) const;
    // Frames of fade-out left, counted whole so mixing and skipping end on the same frame.
    int64_t FadeFrames(const Voice& v) const;

    int outputRate_;
    // Voices come and go with every sound: their map nodes are reused from this pool.
    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::map<uint32_t, Voice> voices_{&pool_};
};

}  // namespace audio
