/*
 * Checks the mixer's arithmetic and the life of its voices without an audio device. Flat builds a
 * constant sound and Add starts a voice on it, so an expected sample is a simple product and a
 * time in seconds is a frame count divided by 100. The tests then render into a buffer, or advance
 * without one, and look at the samples and at each voice's phase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

namespace audio {
namespace {

// A constant sound of `seconds` at 100 samples per second, mixed at 100 frames per second.
std::shared_ptr<EventDescription> Flat(float seconds, bool loop, float fadeOut) {
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = 100;
    // The cast truncates to whole samples: 0.05 s gives 5.
    sound->samples.assign(static_cast<size_t>(seconds * 100), 0.5f);
    auto desc = std::make_shared<EventDescription>();
    desc->path = "event:/flat";
    desc->loop = loop;
    desc->volume = 0.8f;
    desc->fadeOut = fadeOut;
    desc->sound = sound;
    return desc;
}

Voice& Add(Mixer& mixer, uint32_t id, std::shared_ptr<EventDescription> desc) {
    // emplace does not replace an existing entry, so each voice in a mixer needs its own id.
    Voice& v = mixer.voices().emplace(id, Voice(std::move(desc))).first->second;
    v.Start();
    return v;
}

TEST(Mixer, MixesAtEventAndInstanceVolumeIntoEveryChannel) {
    Mixer mixer(100);
    Add(mixer, 1, Flat(1, false, 0)).volume = 0.5f;
    Add(mixer, 2, Flat(1, false, 0)).volume = 0.25f;
    // 10 frames of 2 channels. The 9s would show up wherever Render failed to overwrite the
    // buffer.
    std::vector<float> out(20, 9);
    mixer.Render(out.data(), 10, 2);
    // Both voices add up: 0.5 * 0.8 * (0.5 + 0.25) = 0.3.
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.5f * 0.8f * 0.75f);
}

TEST(Mixer, SoundEndsSilenceFollowsAndLoopsWrap) {
    Mixer mixer(100);
    const Voice& once = Add(mixer, 1, Flat(0.05f, false, 0));
    std::vector<float> out(10);
    mixer.Render(out.data(), 10, 1);
    // The sound has 5 samples, so index 4 is its last, at 0.5 * 0.8 = 0.4, and index 5 is silence.
    EXPECT_FLOAT_EQ(out[4], 0.4f);
    EXPECT_FLOAT_EQ(out[5], 0);
    EXPECT_EQ(once.phase, Voice::Phase::Stopped);

    Mixer looping(100);
    const Voice& loop = Add(looping, 1, Flat(0.05f, true, 0));
    // 10 frames pass through the 5-sample loop twice, with no gap at the seam.
    looping.Render(out.data(), 10, 1);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.4f);
    EXPECT_EQ(loop.phase, Voice::Phase::Playing);
}

TEST(Mixer, FadeOutFallsToSilenceAndStops) {
    Mixer mixer(100);
    Voice& v = Add(mixer, 1, Flat(10, true, 0.1f));
    std::vector<float> out(20);
    // Lets the voice sound before it is stopped, so that there is something to fade.
    mixer.Render(out.data(), 5, 1);
    v.Stop(StopMode::AllowFadeout);
    mixer.Render(out.data(), 20, 1);
    // 0.1 s is 10 frames of fade: indices 0 to 9 fall but stay above zero, and index 10 is silent.
    for (int i = 1; i < 10; ++i) EXPECT_LT(out[i], out[i - 1]);
    EXPECT_GT(out[9], 0);
    EXPECT_FLOAT_EQ(out[10], 0);
    EXPECT_EQ(v.phase, Voice::Phase::Stopped);
}

// The silent device moves voices on without mixing: they must end on the same frame.
TEST(Mixer, AdvanceEndsVoicesWhenRenderWould) {
    // One frame short of the 10-frame fade, exactly on it, and one past it.
    for (const int frames : {9, 10, 11}) {
        Mixer heard(100), silent(100);
        Voice& a = Add(heard, 1, Flat(10, true, 0.1f));
        Voice& b = Add(silent, 1, Flat(10, true, 0.1f));
        std::vector<float> out(64);
        heard.Render(out.data(), 3, 1);
        silent.Advance(3);
        a.Stop(StopMode::AllowFadeout);
        b.Stop(StopMode::AllowFadeout);
        heard.Render(out.data(), frames, 1);
        silent.Advance(frames);
        SCOPED_TRACE(frames);
        EXPECT_EQ(a.phase, b.phase);
    }
    // The same three steps around the natural end of a 5-sample sound.
    for (const int frames : {4, 5, 6}) {
        Mixer heard(100), silent(100);
        Voice& a = Add(heard, 1, Flat(0.05f, false, 0));
        Voice& b = Add(silent, 1, Flat(0.05f, false, 0));
        std::vector<float> out(8);
        heard.Render(out.data(), frames, 1);
        silent.Advance(frames);
        SCOPED_TRACE(frames);
        EXPECT_EQ(a.phase, b.phase);
    }
}

TEST(Mixer, FreesOnlyReleasedStoppedVoices) {
    Mixer mixer(100);
    Add(mixer, 1, Flat(1, false, 0)).released = true;                // playing
    Add(mixer, 2, Flat(1, false, 0)).phase = Voice::Phase::Stopped;  // not released
    // The one voice that is both released and stopped, and so the one that may be erased.
    Voice& gone = Add(mixer, 3, Flat(1, false, 0));
    gone.released = true;
    gone.phase = Voice::Phase::Stopped;
    mixer.FreeStoppedReleased();
    EXPECT_EQ(mixer.voices().size(), 2u);
    EXPECT_EQ(mixer.voices().count(3), 0u);
}

}  // namespace
}  // namespace audio
