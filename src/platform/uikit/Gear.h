// What a controller page sets on one element: its position, size, alpha, text, icon, colour or
// (a text's) outline colour.
#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace uikit {

enum class GearProperty { XY, Size, Alpha, Text, Icon, Color, StrokeColor };

struct GearValue {
    engine::Vec2 vec;   // XY, Size
    float number = 0;   // Alpha
    std::string text;   // Text, Icon
    engine::Color color;  // Color, StrokeColor
};

}  // namespace uikit
