#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "TestBank.h"
#include "platform/audio/System.h"

namespace audio {
namespace {

// SDL's dummy output: no sound card needed, yet its thread calls the mixer in real time, as
// a sound card's would.
class DummyOutput : public ::testing::Test {
protected:
    void SetUp() override {
        Remember("SDL_AUDIODRIVER", driver_);
        Remember("SANDWELL_AUDIO", choice_);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SANDWELL_AUDIO");
        ASSERT_TRUE(system.LoadBank(files.path()));
    }
    void TearDown() override {
        system.CloseDevice();
        Restore("SDL_AUDIODRIVER", driver_);
        Restore("SANDWELL_AUDIO", choice_);
    }
    static void Remember(const char* name, std::optional<std::string>& saved) {
        if (const char* value = std::getenv(name)) saved = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    audiotest::TestBank files;
    System system;
    std::optional<std::string> driver_, choice_;
};

// The main thread makes, changes and frees instances while the device's thread mixes them:
// the beep ends by the device's time alone, and nothing the callback reads is left unguarded.
TEST_F(DummyOutput, TheDeviceThreadPlaysSoundsWhileTheGameChangesThem) {
    ASSERT_TRUE(system.OpenDevice());
    ASSERT_FALSE(system.silent());
    EventInstance beep = system.CreateInstance("event:/beep");  // 0.5 s
    ASSERT_TRUE(beep.Start());
    EventInstance hum = system.CreateInstance("event:/hum");  // a loop
    ASSERT_TRUE(hum.Start());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frames = 0; beep.GetPlaybackState() != PlaybackState::Stopped && std::chrono::steady_clock::now() < end;
         ++frames) {
        system.PlayOneShot("event:/beep", 0.5f);
        hum.SetParameter("level", static_cast<float>(frames % 10) / 10);
        hum.SetVolume(frames % 2 ? 0.5f : 1.0f);
        hum.SetPaused(frames % 7 == 0);
        if (frames % 25 == 0) {
            ASSERT_TRUE(system.LoadBank(files.path()));
        }
        system.Update(0);  // frees the one-shots the device has finished
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Stopped);
    hum.SetPaused(false);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
    // The one-shots end on the device's time too, and are freed as they do.
    while (system.InstanceCount() > 2 && std::chrono::steady_clock::now() < end) {
        system.Update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(system.InstanceCount(), 2u);
    system.CloseDevice();
    EXPECT_TRUE(system.silent());
    hum.Stop(StopMode::AllowFadeout);
    system.Update(0.4f);  // the silent device keeps time again
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopping);
    system.Update(0.2f);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopped);
}

}  // namespace
}  // namespace audio
