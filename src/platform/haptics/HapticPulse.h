// One vibration pulse: strength and pitch from 0 to 1, and how long it lasts.
#pragma once

namespace haptics {

struct HapticPulse {
    float amplitude = 0;
    float frequency = 0;
    float seconds = 0;
};

}  // namespace haptics
