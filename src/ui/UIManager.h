// The UI's static access point. For now it only keeps the click-sound volume.
#pragma once

class UIManager {
public:
    // Button clicks play a little quieter than the other sound effects.
    static void SetVolume(float vol);
    static float ClickVolume();

private:
    static inline float clickVolume_ = 0.8f;
};
