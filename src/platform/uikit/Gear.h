// What a controller page sets on one element: its position, size, alpha, text, icon or colour.
#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace uikit {

enum class GearProperty { XY, Size, Alpha, Text, Icon, Color };

struct GearValue {
    engine::Vec2 vec;   // XY, Size
    float number = 0;   // Alpha
    std::string text;   // Text, Icon
    engine::Color color;  // Color
};

}  // namespace uikit
