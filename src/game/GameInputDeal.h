// Touch input of the game: turns finger gestures into moves, turns and drops of the falling
// group. For now it only keeps the gesture state that the game loop resets.
#pragma once

#include "platform/engine/Component.h"

class GameInputDeal : public engine::Component {
public:
    // Forgets any gesture in progress (after a clear, at a game start, at a game over).
    void resetInput();

    int resetCount = 0;
};
