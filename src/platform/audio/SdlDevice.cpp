#include "platform/audio/SdlDevice.h"

namespace audio {

std::unique_ptr<SdlDevice> SdlDevice::Open(Mixer& mixer, std::mutex& mutex, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlDevice> device(new SdlDevice(mixer, mutex));
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->id_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device->id_ == 0) {
        error = SDL_GetError();
        // One reference to the audio subsystem is kept after the first failure: shutting it
        // down waits for its device-watching thread (about 100 ms with ALSA and no sound
        // card), time the window's start-up cannot spare. It goes with the program, as it
        // does after a device opened.
        static bool keptOne = false;
        if (keptOne) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        keptOne = true;
        return nullptr;
    }
    device->rate_ = have.freq;
    device->channels_ = have.channels;
    {
        const std::lock_guard lock(mutex);
        mixer.SetOutputRate(have.freq);
    }
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

SdlDevice::~SdlDevice() {
    if (id_ == 0) return;
    SDL_CloseAudioDevice(id_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlDevice::Callback(void* user, Uint8* stream, int len) {
    auto& self = *static_cast<SdlDevice*>(user);
    const int frames = len / static_cast<int>(sizeof(float)) / self.channels_;
    const std::lock_guard lock(self.mutex_);
    self.mixer_.Render(reinterpret_cast<float*>(stream), frames, self.channels_);
}

}  // namespace audio
