// Keeps the sound instances the game starts. For now it records the event paths it is
// asked to play and hands out serial ids, so the game's side can be tested.
#pragma once

#include <string>
#include <vector>

struct AudioInstance {
    float volume = 1;
    bool valid = false;

    void SetVolume(float v);
};

class AudioManager {
public:
    AudioInstance BGMEvent;  // the music instance
    std::vector<std::string> played;

    // Serial id of the started sound (0, 1, 2, ...), or -1 for an empty path.
    int PlayAudio(const std::string& eventPath, float volume);

private:
    int m_Serial = 0;
};
