// How a text looks and how its box follows it.
#pragma once

#include <optional>

#include "platform/engine/Math.h"

namespace uikit {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// Width: the box follows the text (no wrapping); Height: lines wrap at the width and the height
// follows; None: the box stays and lines wrap; Shrink: the box stays and the text shrinks.
enum class AutoSize { None, Width, Height, Shrink };

struct TextStyle {
    float fontSize = 32;
    engine::Color color{0, 0, 0, 1};
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    AutoSize autoSize = AutoSize::Width;
    bool singleLine = false;
    float lineSpacing = 4;
    float letterSpacing = 0;
    float stroke = 0;  // outline width in units
    engine::Color strokeColor{0, 0, 0, 1};
    std::optional<engine::Vec2> shadow;  // drop shadow offset
    engine::Color shadowColor{0, 0, 0, 0.5f};
};

}  // namespace uikit
