// One upcoming, held or current group: its shape, colour and the quarter turns it is built
// with. The unit of the next queue, the hold slot and the saved game.
#pragma once

#include <cstdint>

#include "game/Config.h"

struct BockGroupType {
    Config::GroupTYPE groupType = Config::GroupTYPE::i;
    Config::ColorTYPE color = Config::ColorTYPE::Yellow;
    int32_t rotateCount = 0;

    friend bool operator==(const BockGroupType&, const BockGroupType&) = default;
};
