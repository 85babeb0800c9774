// One decoded sound: mono samples in -1..1 at their own sample rate.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace audio {

struct Sound {
    int sampleRate = 0;
    std::vector<float> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0;
    }

    // Reads a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo (stereo is mixed down).
    // nullopt with `error` set to what is wrong when the file cannot be used.
    static std::optional<Sound> LoadWav(const std::string& path, std::string& error);
};

}  // namespace audio
