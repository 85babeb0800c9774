/*
 * Checks the sound manager and the scene component built on it. Effects live in
 * m_CurrAudioEventsDic under serial ids, while the music is held apart in BGMEvent and takes no
 * id. A stopped effect leaves the dictionary at once; one that has run out stays until a release,
 * which comes when more than the interval has passed since the previous one. The fixture steps
 * engine and manager by hand on a set clock; the component tests let the scene do it and look at
 * volumes and the interval.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/System.h"
#include "platform/audio/TestBank.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"

namespace {

using audio::PlaybackState;
using audio::StopMode;

// A manager over its own engine and bank, with the clock under the test's control.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is static and shared by the whole process, so it is reset before and after
        // each test.
        engine::Time::Reset();
        ASSERT_TRUE(system.LoadBank(files.path()));
    }
    void TearDown() override { engine::Time::Reset(); }

    // Moves the clock to `t` seconds and runs one frame of the engine and the manager.
    void At(double t) {
        // The step is the distance from the old clock value, so it has to be taken before the
        // clock is set; the other way round it would be 0. The times passed within a test must not
        // go backwards.
        system.Update(static_cast<float>(t - engine::Time::time));
        engine::Time::time = t;
        manager.OnUpdate();
    }

    audiotest::TestBank files;
    audio::System system;
    // Declared last, so it is destroyed first, while the engine it plays on still exists. The 120
    // is the release interval in seconds.
    AudioManager manager{120, system};
};

TEST_F(AudioManagerTest, SerialIdsAndEmptyPath) {
    // An empty path gives -1 and uses up no id: the next sound still gets 0.
    EXPECT_EQ(manager.PlayAudio("", 1), -1);
    EXPECT_EQ(manager.PlayAudio("event:/beep", 1), 0);
    EXPECT_EQ(manager.PlayAudio("event:/hum", 0.5f, "level", 0.2f, true, {1, 2, 0}), 1);
    EXPECT_EQ(manager.played, (std::vector<std::string>{"event:/beep", "event:/hum"}));
    const audio::EventInstance& hum = manager.m_CurrAudioEventsDic.at(1);
    EXPECT_EQ(hum.volume, 0.5f);
    EXPECT_EQ(hum.GetParameter("level"), 0.2f);
    EXPECT_EQ(hum.Get3DPosition(), (engine::Vec3{1, 2, 0}));
    // No engine update has run since the call, so the sound has not got past Starting.
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Starting);
}

TEST_F(AudioManagerTest, UnknownEventUsesAnIdButKeepsNothing) {
    // The failed call still takes id 0, so the next sound gets 1, and looking up 0 finds nothing.
    EXPECT_EQ(manager.PlayAudio("event:/nothing", 1), 0);
    EXPECT_EQ(manager.PlayAudio("event:/beep", 1), 1);
    EXPECT_EQ(manager.m_CurrAudioEventsDic.count(0), 0u);
    EXPECT_FALSE(manager.StopAudio(0, StopMode::Immediate));
}

TEST_F(AudioManagerTest, FinishedSoundsAreFreedAtTheNextRelease) {
    At(121);  // a release (nothing to free yet)
    // Holds the time of the release just made. The next one needs a clock later than 121 + 120, so
    // 241 is not enough and 241.1 is.
    EXPECT_EQ(manager.m_NextReleaseTime, 121);
    At(130.5);
    const int32_t beep = manager.PlayAudio("event:/beep", 1);  // over 10 s after the release
    const int32_t hum = manager.PlayAudio("event:/hum", 1);
    At(131);
    At(241);  // not later than the interval: no release
    // The beep has run out by now but still has its entry, as only a release clears it.
    EXPECT_EQ(manager.m_CurrAudioEventsDic.size(), 2u);
    EXPECT_EQ(system.InstanceCount(), 2u);
    At(241.1);
    EXPECT_EQ(manager.m_CurrAudioEventsDic.count(beep), 0u);
    EXPECT_EQ(manager.m_CurrAudioEventsDic.count(hum), 1u);  // still playing
    At(241.2);
    // Within a step the engine updates before the manager, so the instance freed at 241.1 leaves
    // the engine's count one step later.
    EXPECT_EQ(system.InstanceCount(), 1u);
}

TEST_F(AudioManagerTest, StopPauseAndParameterById) {
    const int32_t hum = manager.PlayAudio("event:/hum", 1);
    // Copied on purpose: StopAudio erases the entry, and a reference into the map would dangle.
    // The copy still reports the state of the sound, which is how the test sees it become invalid.
    const audio::EventInstance instance = manager.m_CurrAudioEventsDic.at(hum);
    At(0.5);
    EXPECT_TRUE(manager.PausedAudio(hum, true));
    EXPECT_EQ(instance.GetPlaybackState(), PlaybackState::Paused);
    EXPECT_TRUE(manager.SetParameterForAudio(hum, "level", 0.5f));
    EXPECT_FALSE(manager.SetParameterForAudio(hum, "speed", 1));
    EXPECT_TRUE(manager.PausedAudio(hum, false));
    EXPECT_TRUE(manager.StopAudio(hum, StopMode::AllowFadeout));
    // The handle is invalid as soon as the stop is made, although the engine goes on counting the
    // sound until its fade is over.
    EXPECT_FALSE(instance.isValid());
    EXPECT_EQ(manager.m_CurrAudioEventsDic.count(hum), 0u);
    EXPECT_EQ(system.InstanceCount(), 1u);  // fading out
    At(1.1);
    EXPECT_EQ(system.InstanceCount(), 0u);

    // An id already stopped, one never handed out, and the -1 of an empty path: each call has to
    // answer false.
    for (const int32_t id : {hum, 7, -1}) {
        EXPECT_FALSE(manager.StopAudio(id, StopMode::Immediate));
        EXPECT_FALSE(manager.PausedAudio(id, true));
        EXPECT_FALSE(manager.SetParameterForAudio(id, "level", 1));
    }
}

TEST_F(AudioManagerTest, StopAllAudioFreesEveryEffectButNotTheMusic) {
    manager.PlayAudio("event:/hum", 1);
    manager.PlayAudio("event:/beep", 1);
    manager.PlayBGM("event:/hum", 0.5f);
    manager.StopAllAudio();
    EXPECT_TRUE(manager.m_CurrAudioEventsDic.empty());
    At(0.1);
    // The two effects are gone after one engine step, and the one instance left is the music.
    EXPECT_EQ(system.InstanceCount(), 1u);
    manager.Shutdown();
    EXPECT_EQ(manager.BGMEvent.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_TRUE(manager.BGMEvent.isValid());  // stopped, not released
}

TEST_F(AudioManagerTest, PlayBgmRestartsTheMusic) {
    manager.PlayBGM("", 1);  // no music stored: nothing
    EXPECT_FALSE(manager.BGMEvent.isValid());

    manager.PlayBGM("event:/hum", 0.6f);
    // A copy of the handle, so the first music can still be examined once BGMEvent has been
    // replaced.
    const audio::EventInstance first = manager.BGMEvent;
    At(1);
    EXPECT_EQ(first.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(first.volume, 0.6f);
    manager.PlayBGM("event:/hum", 0.6f);
    // Playing the same event again does not carry on with the old instance: it is released and a
    // new one starts.
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(manager.BGMEvent.GetPlaybackState(), PlaybackState::Starting);
    EXPECT_EQ(manager.BGMEvent.volume, 0.6f);
    At(1.1);
    EXPECT_EQ(system.InstanceCount(), 1u);  // the old one is gone at once

    manager.StopBGM();
    EXPECT_EQ(manager.BGMEvent.GetPlaybackState(), PlaybackState::Stopped);
    // StartBGM takes no path, so it relies on StopBGM leaving the event in place.
    manager.StartBGM();
    EXPECT_EQ(manager.BGMEvent.GetPlaybackState(), PlaybackState::Starting);
    manager.SetBGMVolume(0.2f);
    EXPECT_EQ(manager.BGMEvent.volume, 0.2f);
    manager.BGMSwitch("level", 0.3f);
    EXPECT_EQ(manager.BGMEvent.GetParameter("level"), 0.3f);
}

TEST_F(AudioManagerTest, PauseBgmWithoutMusicStartsItPaused) {
    // The stored name and volume are set directly, which gives the state of music chosen but never
    // started. PauseBGM has to create the event from these two.
    manager.m_CurrBGMAudio = "event:/hum";
    manager.m_CurrBGMMaxVolume = 0.4f;
    manager.PauseBGM(true);
    ASSERT_TRUE(manager.BGMEvent.isValid());
    EXPECT_EQ(manager.BGMEvent.GetPlaybackState(), PlaybackState::Paused);
    EXPECT_EQ(manager.BGMEvent.volume, 0.4f);
    manager.PauseBGM(false);
    At(0.1);
    EXPECT_EQ(manager.BGMEvent.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(AudioManagerTest, DestroyedManagerStopsWhatItHeld) {
    {
        AudioManager other{120, system};
        other.PlayAudio("event:/hum", 1);
        other.PlayBGM("event:/hum", 1);
        // Drives the engine that both managers share, so the sounds of `other` move on as well.
        At(0.1);
        EXPECT_EQ(system.InstanceCount(), 2u);
    }
    At(0.2);
    // Leaving the block destroyed `other` with one effect and one piece of music; both are out of
    // the engine after the next step.
    EXPECT_EQ(system.InstanceCount(), 0u);
}

// The component in a scene: the game's engine, the shipped bank, the settings' volumes.
TEST(AudioComponentTest, PlaysAtTheSettingsVolumes) {
    engine::Scene scene;
    AudioComponent& audio = scene.Add<AudioComponent>();
    audio.PlayAudio("event:/ok");
    // No settings are attached yet, so effects and music play at full volume.
    EXPECT_EQ(audio.m_AudioManager.m_CurrAudioEventsDic.at(0).volume, 1);
    audio.PlayBGM("event:/mainMenuBGM");
    EXPECT_EQ(audio.m_AudioManager.BGMEvent.volume, 1);

    engine::PlayerPrefs prefs{""};
    prefs.SetFloat("soundVolume", 0.5f);
    prefs.SetFloat("bgmVolume", 0.25f);
    ConfigCtrl& config = scene.Add<ConfigCtrl>(prefs, &audio, nullptr);
    // From here on the volumes come from the settings, for sounds started afterwards.
    audio.configCtrl = &config;
    scene.Step(0);
    audio.PlayAudio("event:/fall");
    audio.PlayAudio("");
    EXPECT_EQ(audio.m_AudioManager.played, (std::vector<std::string>{"event:/ok", "event:/fall"}));
    // The second effect has id 1, although music was played in between and an empty path was
    // passed after it: neither takes a number.
    EXPECT_EQ(audio.m_AudioManager.m_CurrAudioEventsDic.at(1).volume, 0.5f);
    audio.PlayBGM("event:/gameBGM");
    EXPECT_EQ(audio.m_AudioManager.m_CurrBGMAudio, "event:/gameBGM");
    EXPECT_EQ(audio.m_AudioManager.BGMEvent.volume, 0.25f);
    // The default click sound of the component must name an event that exists in the main bank.
    EXPECT_TRUE(audio::System::Main().bank().Find(audio.buttonClickClip.eventPath));
}

TEST(AudioComponentTest, FramesMoveTheSoundOnAndReleaseOnTheInterval) {
    engine::Scene scene;
    AudioComponent& audio = scene.Add<AudioComponent>();
    // Set before the first frame, and found in the manager once that frame has run.
    audio.m_ReleaseInterval = 1;
    scene.Step(0);
    EXPECT_EQ(audio.m_AudioManager.m_ReleaseInterval, 1);
    const int32_t id = audio.PlayAudio("event:/da", 1, "", 0, false, {});
    scene.Step(0.5f);
    // Half a second in, the sound is over but still has its entry, because the interval of 1 s has
    // not passed.
    EXPECT_EQ(audio.m_AudioManager.m_CurrAudioEventsDic.at(id).GetPlaybackState(),
              PlaybackState::Stopped);
    // Brings the clock to 1.1 s, beyond the interval, so this frame releases the finished sound.
    scene.Step(0.6f);
    EXPECT_TRUE(audio.m_AudioManager.m_CurrAudioEventsDic.empty());
}

}  // namespace
