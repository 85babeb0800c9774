// Settings of the whole toolkit that the game sets once at start-up: the button sound and its
// volume, the modal layer's colour, the modal-wait component, whether a touched window comes
// to the front, and how far a finger must move before a drag or a scroll starts.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace uikit {

struct Settings {
    // What a button click plays: the app plays `sound` at `volumeScale` (0..1).
    std::string buttonSound;
    float buttonSoundVolumeScale = 1;
    std::function<void(const std::string& sound, float volumeScale)> playSound;

    engine::Color modalLayerColor{0, 0, 0, 0.4f};
    // The address of the component shown by Root::ShowModalWait.
    std::string globalModalWaiting;
    bool bringWindowToFrontOnClick = true;

    // Package units the finger travels before a drag or a list scroll begins.
    float dragSensitivity = 20;
    float scrollSensitivity = 30;

    // A button's own sound setting: "default" plays buttonSound, "none" nothing, another
    // text that sound.
    void PlayButtonSound(const std::string& buttonSetting) const {
        if (!playSound || buttonSetting == "none") return;
        const std::string& sound = buttonSetting == "default" ? buttonSound : buttonSetting;
        if (!sound.empty()) playSound(sound, buttonSoundVolumeScale);
    }
};

}  // namespace uikit
