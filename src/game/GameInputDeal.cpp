#include "game/GameInputDeal.h"

void GameInputDeal::resetInput() { ++resetCount; }
