/*
 * Exercises the audio system through the handles a game holds: creating, starting, pausing,
 * fading, releasing and setting parameters. The system stays on its silent device, so Update alone
 * moves time and the tests can step to just before and just after a sound's end. A handle refers
 * to an instance kept by the system, which is why copies change together and why an instance can
 * outlive its handles' validity until it has stopped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestBank.h"
#include "platform/audio/Clip.h"
#include "platform/audio/System.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

class AudioSystem : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a bank.
    void SetUp() override { ASSERT_TRUE(system.LoadBank(files.path())); }

    EventInstance Started(const std::string& path) {
        EventInstance e = system.CreateInstance(path);
        EXPECT_TRUE(e.Start());
        return e;
    }

    // Declared before the system, so the folder is removed only after the system is destroyed.
    audiotest::TestBank files;
    System system;
};

TEST_F(AudioSystem, SilentDeviceKeepsTimeForStartsAndEnds) {
    ASSERT_TRUE(system.silent());
    EventInstance beep = system.CreateInstance("event:/beep");
    ASSERT_TRUE(beep.isValid());
    EXPECT_EQ(beep.path(), "event:/beep");
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Stopped);  // made, not started
    beep.Start();
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Starting);
    system.Update(0);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Starting);  // no time, no sound yet
    system.Update(0.25f);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Playing);
    // 0.25 + 0.24 = 0.49 s, just short of the end. The next step reaches 0.51 s.
    system.Update(0.24f);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Playing);
    system.Update(0.02f);  // past its 0.5 s
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_TRUE(beep.isValid());  // stopped is not released
    EXPECT_TRUE(beep.Start());    // and plays again
    system.Update(0.1f);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(AudioSystem, LoopsPlayUntilStoppedAndPausedSoundsHold) {
    EventInstance hum = Started("event:/hum");
    EventInstance beep = Started("event:/beep");
    // Leaves 0.1 s of the beep, which the 30 s pause must not use up.
    system.Update(0.4f);
    ASSERT_TRUE(beep.SetPaused(true));
    EXPECT_TRUE(beep.GetPaused());
    system.Update(30);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Paused);
    beep.SetPaused(false);
    system.Update(0.05f);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Playing);
    system.Update(0.06f);  // the 0.1 s that were left when it paused
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystem, FadeOutTakesTheEventsFadeTime) {
    EventInstance hum = Started("event:/hum");
    system.Update(1);
    ASSERT_TRUE(hum.Stop(StopMode::AllowFadeout));
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopping);
    // 0.45 s into a fade of 0.5 s.
    system.Update(0.45f);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopping);
    hum.Stop(StopMode::AllowFadeout);  // a second fade does not start over
    // 0.55 s since the first stop. Had the second stop restarted the fade, 0.4 s of it would still
    // remain.
    system.Update(0.1f);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopped);

    EventInstance again = Started("event:/hum");
    system.Update(0.1f);
    again.Stop(StopMode::Immediate);
    EXPECT_EQ(again.GetPlaybackState(), PlaybackState::Stopped);
    // Not yet heard: nothing to fade.
    EventInstance fresh = Started("event:/hum");
    fresh.Stop(StopMode::AllowFadeout);
    EXPECT_EQ(fresh.GetPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystem, ReleasedInstancesAreInvalidAndFreedOnceStopped) {
    EventInstance hum = Started("event:/hum");
    // Both handles name the same instance, so releasing through one invalidates the other.
    EventInstance copy = hum;
    system.Update(0.2f);
    hum.Stop(StopMode::AllowFadeout);
    ASSERT_TRUE(hum.Release());
    EXPECT_FALSE(hum.isValid());
    EXPECT_FALSE(copy.isValid());
    // A released handle reads Stopped even though the sound is still fading out inside the system.
    EXPECT_EQ(copy.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_FALSE(copy.Start());
    EXPECT_FALSE(copy.Release());
    // 0.1 s into the 0.5 s fade. The instance is freed by the next update, at 0.6 s.
    system.Update(0.1f);
    EXPECT_EQ(system.InstanceCount(), 1u);  // still fading out
    system.Update(0.5f);
    EXPECT_EQ(system.InstanceCount(), 0u);

    Clip{"event:/beep"}.Play(1, system);  // a one-shot: released at once
    // The beep lasts 0.5 s, so the one-shot is still counted at 0.3 s and gone at 0.6 s.
    system.Update(0.3f);
    EXPECT_EQ(system.InstanceCount(), 1u);
    system.Update(0.3f);
    EXPECT_EQ(system.InstanceCount(), 0u);
}

TEST_F(AudioSystem, VolumeParametersAndPosition) {
    EventInstance beep = system.CreateInstance("event:/beep");
    // A negative volume is accepted and clamped to 0, whereas NaN is refused.
    EXPECT_TRUE(beep.SetVolume(-1));
    EXPECT_EQ(beep.volume, 0);
    EXPECT_FALSE(beep.SetVolume(std::nanf("")));
    EXPECT_EQ(beep.GetParameter("pitch"), 1.0f);  // the bank's default
    EXPECT_TRUE(beep.SetParameter("pitch", 5));
    EXPECT_EQ(beep.GetParameter("pitch"), 2.0f);  // clamped to its range
    // A name the event does not define is refused on writing and gives no value on reading, rather
    // than a default.
    EXPECT_FALSE(beep.SetParameter("speed", 1));
    EXPECT_EQ(beep.GetParameter("speed"), std::nullopt);
    EXPECT_TRUE(beep.Set3DPosition({1, 2, 3}));
    EXPECT_EQ(beep.Get3DPosition(), (engine::Vec3{1, 2, 3}));
    // Twice the pitch: the 0.5 s sound is over in 0.25 s.
    beep.Start();
    system.Update(0.26f);
    EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystem, UnknownEventGivesAnInvalidInstanceLoggedOnce) {
    engine::Log::Capture log;
    EventInstance a = system.CreateInstance("event:/nothing");
    // The second request for the same missing event must add no line to the log.
    EventInstance b = system.CreateInstance("event:/nothing");
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(a.Start());
    EXPECT_FALSE(b.SetVolume(0.5f));
    EXPECT_EQ(b.volume, 0.5f);  // kept on the handle all the same
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"audio: the bank has no event \"event:/nothing\""}));
    // A default-made handle belongs to no instance and answers like an invalid one.
    EventInstance none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.GetPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystem, NoDeviceWhenAudioIsSwitchedOff) {
    const char* before = std::getenv("SANDWELL_AUDIO");
    // Copied because setenv may invalidate the string getenv returned. Afterwards the pointer
    // serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    ::setenv("SANDWELL_AUDIO", "none", 1);
    engine::Log::Capture log;
    EXPECT_FALSE(system.OpenDevice());
    EXPECT_TRUE(system.silent());
    EXPECT_TRUE(log.Contains("audio: silent (SANDWELL_AUDIO=none)"));
    // Puts the environment back for later tests in this process, removing the variable if it was
    // not there before.
    if (before)
        ::setenv("SANDWELL_AUDIO", saved.c_str(), 1);
    else
        ::unsetenv("SANDWELL_AUDIO");
}

}  // namespace
}  // namespace audio
