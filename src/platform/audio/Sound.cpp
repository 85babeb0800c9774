/*
 * Reads a whole file into memory, walks its chunks once to find the format and the sample bytes,
 * then averages the channels into mono floats. The format is judged after the walk, so the two
 * chunks may come in either order, and a later one replaces an earlier one. The sample pointer
 * looks into the file's buffer, which must outlive the conversion loop.
 */
#include "platform/audio/Sound.h"

#include <cstdint>
#include <cstring>

#include "platform/engine/Resources.h"

namespace audio {

namespace {

// Assembled byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

float SampleAt(const uint8_t* p, int bits) {
    // 8-bit samples are unsigned around 128 (0 gives -1, 128 gives 0); 16-bit ones are signed, so
    // -32768 gives -1.
    if (bits == 8) return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    return static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.0f;
}

}  // namespace

std::optional<Sound> Sound::LoadWav(const std::string& path, std::string& error) {
    const auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t>& b = *bytes;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAVE file";
        return std::nullopt;
    }
    int channels = 0, bits = 0, rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Le32(b.data() + at + 4);
        const uint8_t* body = b.data() + at + 8;
        // Cannot wrap below zero, as the loop condition guarantees the 8 header bytes.
        const size_t avail = b.size() - at - 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            if (Le16(body) != 1) {
                error = path + " is not PCM";
                return std::nullopt;
            }
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = body;
            // A size larger than the rest of the file is cut to what is there.
            dataSize = size < avail ? size : avail;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    // The zero defaults make a file without a usable format chunk fail here too.
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate <= 0) {
        error = path + ": only 8- or 16-bit PCM, mono or stereo, is supported";
        return std::nullopt;
    }
    if (!data) {
        error = path + " has no sound data";
        return std::nullopt;
    }
    const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
    Sound sound;
    sound.sampleRate = rate;
    sound.samples.reserve(dataSize / frameBytes);
    // Takes whole frames only: 10 bytes of 16-bit stereo, 4 bytes a frame, give 2 samples and the
    // last 2 bytes are dropped.
    for (size_t i = 0; i + frameBytes <= dataSize; i += frameBytes) {
        float s = 0;
        for (int c = 0; c < channels; ++c) s += SampleAt(data + i + c * bits / 8, bits);
        sound.samples.push_back(s / static_cast<float>(channels));
    }
    return sound;
}

}  // namespace audio
