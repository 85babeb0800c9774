// The ad layer lays itself out in the units of the phone's screen, 1080 × 2340, and scales
// that to the phone area it is drawn in.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"

namespace ads {

inline constexpr float kLayoutWidth = 1080;
inline constexpr float kLayoutHeight = 2340;

// A rectangle in layout units to output pixels of `area` (y down from the top).
inline engine::Rect ToArea(engine::Rect units, engine::Rect area) {
    const float sx = area.w / kLayoutWidth;
    const float sy = area.h / kLayoutHeight;
    return {area.x + units.x * sx, area.y + units.y * sy, units.w * sx, units.h * sy};
}

// Pixels per layout unit across.
inline float AreaScale(engine::Rect area) {
    return area.w / kLayoutWidth;
}

inline bool Contains(engine::Rect r, engine::Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace ads
