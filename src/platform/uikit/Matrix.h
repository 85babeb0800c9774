// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty (y down, angles
// clockwise on screen). Objects map their local units to their parent's with one.
#pragma once

#include <cmath>

#include "platform/engine/Math.h"

namespace uikit {

using engine::Vec2;

struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Matrix Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Matrix Rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform after `inner`: (this * inner)(p) = this(inner(p)).
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b,        b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d,        a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    // The inverse; a transform that collapses everything (scale 0) maps to far away.
    Matrix Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        const float i = 1.0f / det;
        return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
    }
    // How much a vertical unit grows: the size text is rasterised at.
    float VerticalScale() const { return std::sqrt(c * c + d * d); }
    bool IsAxisAligned() const { return b == 0 && c == 0; }
};

}  // namespace uikit
