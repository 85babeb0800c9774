/*
 * Gives punch and shake offsets relative to an origin that the caller adds. A punch is a closed
 * formula of progress, while a shake first draws its random turning points once and is then
 * interpolated between them, so equal progress gives equal offsets.
 */
#include "platform/engine/TweenMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Vec3 PunchOffset(Vec3 punch, int vibrato, float elasticity, float t) {
    t = Clamp01(t);
    const double wave = std::sin(2 * std::numbers::pi * std::max(1, vibrato) * double{t});
    // Elasticity scales only the backward half. With vibrato 1 and elasticity 0.5, t = 0.25 gives
    // 0.75 of the punch and t = 0.75 gives -0.125.
    const double swing = wave >= 0 ? wave : wave * Clamp01(elasticity);
    return punch * static_cast<float>(swing * (1.0 - t));
}

std::vector<Vec3> MakeShakePath(Random& random, const ShakeParams& params) {
    const double changes = std::max(1, params.vibrato) * double{std::max(0.0f, params.duration)};
    const int count = std::max(1, static_cast<int>(std::lround(changes)));
    const float jitter = std::clamp(params.randomness, 0.0f, 180.0f);
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(count));
    float angle = random.Range(0.0f, 360.0f);
    for (int k = 1; k <= count; ++k) {
        if (k > 1) angle += 180 + random.Range(-jitter, jitter);
        // Dividing by count + 1 keeps the last point off the origin: four points fade to 0.8, 0.6,
        // 0.4 and 0.2.
        const float fade =
            params.fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(count + 1) : 1.0f;
        const float rad = angle * std::numbers::pi_v<float> / 180;
        path.push_back({std::cos(rad) * params.strength.x * fade,
                        std::sin(rad) * params.strength.y * fade,
                        random.Range(-1.0f, 1.0f) * params.strength.z * fade});
    }
    return path;
}

Vec3 ShakeOffset(const std::vector<Vec3>& path, float t) {
    // Legs: origin -> path[0] -> ... -> path[n-1] -> origin.
    const size_t legs = path.size() + 1;
    const float s = Clamp01(t) * static_cast<float>(legs);
    // At t = 1, s equals legs; the cap stays on the last leg, which ends at the origin.
    const size_t leg = std::min(static_cast<size_t>(s), legs - 1);
    const Vec3 a = leg == 0 ? Vec3{} : path[leg - 1];
    const Vec3 b = leg < path.size() ? path[leg] : Vec3{};
    return Lerp(a, b, s - static_cast<float>(leg));
}

}  // namespace engine
