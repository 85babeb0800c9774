// The SDL2 audio device: a callback on SDL's audio thread mixes the voices under the
// system's lock.
#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/Mixer.h"

namespace audio {

class SdlDevice {
public:
    // nullptr, with `error` saying why, when no audio device opens.
    static std::unique_ptr<SdlDevice> Open(Mixer& mixer, std::mutex& mutex, std::string& error);
    ~SdlDevice();
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    int sampleRate() const { return rate_; }

private:
    SdlDevice(Mixer& mixer, std::mutex& mutex) : mixer_(mixer), mutex_(mutex) {}
    static void Callback(void* user, Uint8* stream, int len);

    Mixer& mixer_;
    std::mutex& mutex_;
    SDL_AudioDeviceID id_ = 0;
    int rate_ = 0;
    int channels_ = 0;
};

}  // namespace audio
