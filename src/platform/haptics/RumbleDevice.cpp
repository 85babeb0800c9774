/*
 * Finds the first controller that can rumble and splits each pulse between its two motors. An open
 * device holds one reference on SDL's controller subsystem, given back after the controller is
 * closed.
 */
#include "platform/haptics/RumbleDevice.h"

#include <cmath>

namespace haptics {

std::unique_ptr<RumbleDevice> RumbleDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller))
            return std::unique_ptr<RumbleDevice>(new RumbleDevice(controller));
        SDL_GameControllerClose(controller);
    }
    // No device was made, so no destructor will give back the reference taken above.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

RumbleDevice::~RumbleDevice() {
    SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleDevice::Play(const HapticPulse& pulse) {
    const auto motor = [](float level) {
        return static_cast<Uint16>(std::lround(static_cast<double>(level) * 0xFFFF));
    };
    const Uint32 ms = static_cast<Uint32>(std::lround(pulse.seconds * 1000.0f));
    // Frequency shares out the amplitude: 0.8 at 0.25 sends 0.6 to the heavy motor and 0.2 to the
    // light one.
    SDL_GameControllerRumble(controller_, motor(pulse.amplitude * (1 - pulse.frequency)),
                             motor(pulse.amplitude * pulse.frequency), ms > 0 ? ms : 1);
}

}  // namespace haptics
