// A settled grain of colour type Static, which a level snapshot cannot hold: level images
// give such grains colours of their own, outside the palette. The saved game keeps them
// beside the snapshot, each with its cell (counted as the snapshot counts them: column by
// column from the left wall, each column from the floor) and its exact colour.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

struct StaticCell {
    int32_t cell = 0;
    engine::Color color;

    friend bool operator==(const StaticCell&, const StaticCell&) = default;
};
