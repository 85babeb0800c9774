/*
 * Converts between world units and screen pixels by scaling linearly over the visible rectangle
 * centred on the camera's position.
 */
#include "platform/engine/Camera.h"

namespace engine {

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    // With the default size and screen and the camera at the origin, world (0, 0) lands on pixel
    // (540, 1170).
    const float sx = (world.x - (position.x - halfW)) / (2 * halfW) * static_cast<float>(screenWidth);
    const float sy = (world.y - (position.y - halfH)) / (2 * halfH) * static_cast<float>(screenHeight);
    return {sx, sy, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    const float wx = position.x - halfW + screen.x / static_cast<float>(screenWidth) * 2 * halfW;
    const float wy = position.y - halfH + screen.y / static_cast<float>(screenHeight) * 2 * halfH;
    return {wx, wy, screen.z};
}

}  // namespace engine
