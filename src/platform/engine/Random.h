// Seedable random numbers. One generator per scene, so a whole run can be replayed
// from its seed.
#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    // Uniform whole number in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform point inside the unit sphere.
    Vec3 InsideUnitSphere();
    // Raw 64 random bits.
    uint64_t Bits() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
