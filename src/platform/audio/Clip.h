// A short sound the UI toolkit plays by itself (the button click): a bank event played as a
// one-shot.
#pragma once

#include <string>

#include "platform/audio/System.h"

namespace audio {

struct Clip {
    std::string eventPath;

    void Play(float volume, System& system = System::Main()) const {
        if (!eventPath.empty()) system.PlayOneShot(eventPath, volume);
    }
};

}  // namespace audio
