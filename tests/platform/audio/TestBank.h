// A small bank in a temporary folder for the audio tests: tiny WAV files at 1,000 samples
// per second, so a sound's length in seconds is easy to read.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/TempDir.h"

namespace audiotest {

inline void WriteWav(const std::string& path, int rate, const std::vector<int16_t>& samples) {
    const auto u32 = [](std::ofstream& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [](std::ofstream& o, uint32_t v) {
        o.put(static_cast<char>(v & 0xFF));
        o.put(static_cast<char>((v >> 8) & 0xFF));
    };
    std::ofstream o(path, std::ios::binary);
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, static_cast<uint32_t>(rate));
    u32(o, static_cast<uint32_t>(rate * 2));
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    for (const int16_t s : samples) u16(o, static_cast<uint16_t>(s));
}

// "event:/beep": 0.5 s, no loop, fade-out 0.2 s, a "pitch" parameter 0.5..2.
// "event:/hum": 0.1 s loop, fade-out 0.5 s, a "level" volume parameter.
class TestBank {
public:
    static constexpr int kRate = 1000;

    TestBank() {
        WriteWav(dir.File("beep.wav"), kRate, std::vector<int16_t>(500, 16384));
        WriteWav(dir.File("hum.wav"), kRate, std::vector<int16_t>(100, 8192));
        Write(R"({"events": {
            "event:/beep": {"file": "beep.wav", "volume": 1, "fadeOut": 0.2,
                            "parameters": {"pitch": {"min": 0.5, "max": 2, "default": 1,
                                                     "affects": "pitch"}}},
            "event:/hum": {"file": "hum.wav", "loop": true, "volume": 0.5, "fadeOut": 0.5,
                           "parameters": {"level": {"min": 0, "max": 1, "default": 1,
                                                    "affects": "volume"}}}}})");
    }
    void Write(const std::string& json) const { std::ofstream(path()) << json; }
    std::string path() const { return dir.File("bank.json"); }

    enginetest::TempDir dir;
};

}  // namespace audiotest
