// SDL2 rumble on the first game controller that has it. Optional: where SDL finds none,
// Open returns nullptr and the haptics only record.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/haptics/HapticPulse.h"

namespace haptics {

class RumbleDevice {
public:
    static std::unique_ptr<RumbleDevice> Open();
    ~RumbleDevice();
    RumbleDevice(const RumbleDevice&) = delete;
    RumbleDevice& operator=(const RumbleDevice&) = delete;

    // Low frequencies drive the heavy motor, high ones the light motor.
    void Play(const HapticPulse& pulse);

private:
    explicit RumbleDevice(SDL_GameController* controller) : controller_(controller) {}
    SDL_GameController* controller_;  // closed by the destructor
};

}  // namespace haptics
