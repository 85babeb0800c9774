// The orthographic camera of the world: `orthographicSize` is half the visible height in
// world units; the width follows from the screen's aspect.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

class Camera {
public:
    Vec3 position;
    float orthographicSize = 5;
    int screenWidth = 1080;
    int screenHeight = 2340;

    float aspect() const {
        return screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight)
                                : 1.0f;
    }
    // World point to screen pixels (y up from the bottom edge, z kept).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
