/*
 * Keeps the bank, the mixer's voices and the output device under one mutex. CreateInstance turns a
 * bank event into a voice stored in the mixer under a new id; the EventInstance it returns is
 * given that id rather than a pointer, and FindLive leads from the id back to the voice. An open
 * SdlDevice shares the mixer and the mutex, while without one Update moves the mixer on by elapsed
 * time. Update also has the stopped, released voices freed, so it is needed in both cases.
 */
#include "platform/audio/System.h"

#include <cmath>
#include <cstdlib>

#include "platform/audio/SdlDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace audio {

System::System() = default;

System::~System() {
    CloseDevice();
}

System& System::Main() {
    static System system;
    static const bool loaded = system.LoadBank(engine::Resources().FullPath("audio/bank.json"));
    (void)loaded;
    return system;
}

bool System::LoadBank(const std::string& path) {
    Bank bank;
    // Loaded before the lock is taken, so that reading the file does not hold up the audio
    // callback.
    const bool ok = bank.Load(path);
    const std::lock_guard lock(mutex_);
    bank_ = std::move(bank);
    unknownLogged_.clear();
    return ok;
}

bool System::OpenDevice() {
    if (device_) return true;
    const char* choice = std::getenv("SANDWELL_AUDIO");
    if (choice && std::string(choice) == "none") {
        engine::Log::Info("audio: silent (SANDWELL_AUDIO=none)");
        return false;
    }
    std::string error;
    auto device = SdlDevice::Open(mixer_, mutex_, error);
    if (!device) {
        engine::Log::Warning("audio: no audio device (" + error + "), playing silently");
        return false;
    }
    engine::Log::Info("audio: output at " + std::to_string(device->sampleRate()) + " Hz");
    device_ = std::move(device);
    return true;
}

void System::CloseDevice() {
    device_.reset();  // outside the lock: closing waits for the callback, which takes it
    const std::lock_guard lock(mutex_);
    pendingFrames_ = 0;
}

void System::Update(float dt) {
    const std::lock_guard lock(mutex_);
    if (!device_ && dt > 0 && std::isfinite(dt)) {
        // At 48000 Hz a `dt` of 0.0167 gives 801.6 frames: 801 are advanced and 0.6 waits, so the
        // next equal step makes 802.2 and advances 802.
        pendingFrames_ += static_cast<double>(dt) * mixer_.outputRate();
        const double whole = std::floor(pendingFrames_);
        pendingFrames_ -= whole;
        mixer_.Advance(static_cast<int64_t>(whole));
    }
    mixer_.FreeStoppedReleased();
}

EventInstance System::CreateInstance(const std::string& path) {
    const std::lock_guard lock(mutex_);
    auto desc = bank_.Find(path);
    if (!desc) {
        if (unknownLogged_.insert(path).second)
            engine::Log::Error("audio: the bank has no event \"" + path + "\"");
        return {};
    }
    const uint32_t id = nextId_++;
    auto& voices = mixer_.voices();
    voices.emplace(id, Voice(std::move(desc), voices.get_allocator().resource()));
    return EventInstance(this, id);
}

void System::PlayOneShot(const std::string& path, float volume) {
    // The mutex is not held here: CreateInstance locks it, and one thread cannot lock a std::mutex
    // twice.
    EventInstance instance = CreateInstance(path);
    instance.SetVolume(volume);
    instance.Start();
    instance.Release();
}

size_t System::InstanceCount() const {
    const std::lock_guard lock(mutex_);
    return mixer_.voices().size();
}

Voice* System::FindLive(uint32_t id) {
    // A released voice may still be sounding, but its id no longer leads to it.
    auto& voices = mixer_.voices();
    const auto it = voices.find(id);
    return it == voices.end() || it->second.released ? nullptr : &it->second;
}

}  // namespace audio
