#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/PlayerPrefs.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"

namespace {

TEST(AudioManagerTest, SerialIdsAndEmptyPath) {
    AudioManager manager;
    EXPECT_EQ(manager.PlayAudio("", 1), -1);
    EXPECT_EQ(manager.PlayAudio("event:/done", 1), 0);
    EXPECT_EQ(manager.PlayAudio("event:/da", 0.5f), 1);
    EXPECT_EQ(manager.played, (std::vector<std::string>{"event:/done", "event:/da"}));
}

TEST(AudioComponentTest, PlaysWithOrWithoutSettings) {
    AudioComponent audio;
    audio.PlayAudio("event:/ok");
    engine::PlayerPrefs prefs{""};
    ConfigCtrl config(prefs, &audio, nullptr);
    audio.configCtrl = &config;
    audio.PlayAudio("event:/fall");
    audio.PlayAudio("");
    EXPECT_EQ(audio.m_AudioManager.played, (std::vector<std::string>{"event:/ok", "event:/fall"}));
}

}  // namespace
