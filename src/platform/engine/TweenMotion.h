// The offsets of punch and shake tweens as plain functions of progress, so the runner only
// adds them to the origin.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"

namespace engine {

// Swings `vibrato` times over t in [0, 1]: out towards `punch`, back past the origin by
// `elasticity` of the swing, with the amplitude falling linearly to 0 at t = 1.
Vec3 PunchOffset(Vec3 punch, int vibrato, float elasticity, float t);

// The turning points of a shake: about vibrato × duration random offsets within the strength,
// each turned roughly half a circle from the previous one (± randomness degrees), shrinking
// towards the end with fadeOut.
std::vector<Vec3> MakeShakePath(Random& random, const ShakeParams& params);

// Position on the path at t in [0, 1]: from the origin through every turning point and back
// to the origin, at an even pace.
Vec3 ShakeOffset(const std::vector<Vec3>& path, float t);

}  // namespace engine
