// The audio engine: the bank, the instances made from it, the mixer and the output device.
// The device is SDL's audio output when one opens, otherwise silent: the silent device has no
// thread and moves the instances on by the time given to Update, so instances start, end,
// fade out and get freed exactly as they would with sound.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/audio/Bank.h"
#include "platform/audio/EventInstance.h"
#include "platform/audio/Mixer.h"

namespace audio {

class SdlDevice;

class System {
public:
    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The game's engine: silent until OpenDevice, with the bank at audio/bank.json in the
    // asset folder loaded on first use.
    static System& Main();

    // Replaces the bank (instances already made keep their sounds); problems are logged.
    bool LoadBank(const std::string& path);
    const Bank& bank() const { return bank_; }

    // Opens SDL's audio output, unless $SANDWELL_AUDIO is "none" or no device opens; then
    // the device stays silent. True when sound is heard.
    bool OpenDevice();
    // Back to the silent device.
    void CloseDevice();
    bool silent() const { return device_ == nullptr; }

    // Once per frame: on the silent device moves every instance on by `dt` seconds; on every
    // device frees the released instances that have stopped.
    void Update(float dt);

    // An instance of the event, not yet started; invalid (and logged once per path) when
    // the bank has no such event.
    EventInstance CreateInstance(const std::string& path);
    // Creates, starts and releases an instance at `volume`.
    void PlayOneShot(const std::string& path, float volume);

    // Instances not freed yet, released ones still sounding included.
    size_t InstanceCount() const;

private:
    friend class EventInstance;
    Voice* FindLive(uint32_t id);  // with the lock held

    mutable std::mutex mutex_;
    Bank bank_;
    Mixer mixer_;
    std::unique_ptr<SdlDevice> device_;
    double pendingFrames_ = 0;
    uint32_t nextId_ = 1;
    std::set<std::string> unknownLogged_;
};

}  // namespace audio
