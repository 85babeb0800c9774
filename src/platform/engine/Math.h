// Small value types shared by the engine and the game: vectors and colours.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    friend bool operator==(Vec3, Vec3) = default;
};

// Four floats r, g, b, a in 0..1 (arithmetic may leave that range; drawing clamps).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    Color operator+(float s) const { return {r + s, g + s, b + s, a + s}; }
    Color operator-(float s) const { return {r - s, g - s, b - s, a - s}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    friend bool operator==(Color, Color) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace engine
