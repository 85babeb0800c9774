/*
 * Turns the drawing calls of the UI objects into quads for the engine renderer. A stack of states
 * carries matrix, alpha and grey down the tree: Paint starts it, and DrawChild pushes the child's
 * state combined with its parent's, lets the child draw and pops it. The primitives read the top
 * state: its matrix places the points, and Final applies its alpha and grey to the colour. Clips
 * lie on a second stack, already in output pixels. Primitives need a running Paint, since the
 * renderer pointer is null outside it.
 */
#include "platform/uikit/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GlyphCache.h"
#include "platform/uikit/Atlas.h"
#include "platform/uikit/Object.h"

namespace uikit {

namespace {

// Sizes stop at zero: the spans 0..50 and 80..150 give x0 80 and x1 50, and the width becomes 0
// instead of -30, so rectangles apart give an empty clip.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Painter::Painter(Atlas& atlas) : atlas_(atlas) {
    stack_.reserve(64);
    clips_.reserve(16);
}

void Painter::Paint(engine::Renderer& renderer, Object& root, const Matrix& toPixels, double time) {
    renderer_ = &renderer;
    time_ = time;
    rootScale_ = toPixels.VerticalScale();
    stack_.clear();
    clips_.clear();
    // The bare output transform lies at the bottom, without the root's own scale, alpha or grey.
    // Neither state is popped here; the clear at the next Paint drops them.
    stack_.push_back({toPixels, 1, false});
    if (root.shown()) {
        stack_.push_back({toPixels * root.LocalToParentMatrix(), root.alpha(), root.drawnGrey()});
        root.Draw(*this);
    }
    renderer.SetClip(nullptr);
    renderer_ = nullptr;
}

void Painter::DrawChild(Object& child) {
    if (!child.shown() || child.alpha() <= 0.002f) return;
    const State& top = stack_.back();
    // Alpha multiplies down the tree (0.5 inside 0.5 draws at 0.25), while grey only spreads: a
    // child cannot leave a grey parent. The new state is complete before the vector may move its
    // storage, so `top` is not read afterwards.
    stack_.push_back(
        {top.m * child.LocalToParentMatrix(), top.alpha * child.alpha(), top.grayed || child.drawnGrey()});
    child.Draw(*this);
    stack_.pop_back();
}

void Painter::DrawDetached(Object& object, const Matrix& toRoot) {
    if (!object.shown() || object.alpha() <= 0.002f) return;
    const State root = stack_.back();
    // `toRoot` takes the place of the object's own LocalToParentMatrix and applies on top of the
    // state current at the call. Unlike in DrawChild, alpha is inherited but grey is not.
    stack_.push_back({root.m * toRoot, root.alpha * object.alpha(), object.drawnGrey()});
    object.Draw(*this);
    stack_.pop_back();
}

bool Painter::scaledByObjects() const {
    // rootScale_ leaves out the root's own transform. With 1.5 pixels per unit there and 1.8 here
    // the ratio is 1.2, so the answer is true; differences up to 0.2 percent count as unscaled.
    return std::fabs(pixelScale() / rootScale_ - 1) > 0.002f;
}

// The clip is the upright box around the four transformed corners, so a turned area is clipped to
// its bounding box. A rotation or mirroring can put any corner leftmost, hence the search over all
// four.
void Painter::PushClip(Rect local) {
    const engine::QuadCorners p = Corners(local);
    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (const engine::Vec2& q : p) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    Rect r{x0, y0, x1 - x0, y1 - y0};
    // An inner clip never reaches outside the outer one, and each entry is complete by itself, so
    // PopClip only has to hand back the one below.
    if (!clips_.empty()) r = Intersect(r, clips_.back());
    clips_.push_back(r);
    renderer_->SetClip(&clips_.back());
}

void Painter::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    renderer_->SetClip(clips_.empty() ? nullptr : &clips_.back());
}

// The weights add up to 1: white stays white, pure red becomes 0.299 in each channel. Apply it
// once per colour, as a second pass would multiply the alpha again.
Color Painter::Final(Color c) const {
    const State& s = stack_.back();
    c.a *= s.alpha;
    if (s.grayed) {
        const float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c.r = c.g = c.b = lum;
    }
    return c;
}

// Goes round from the top left to the bottom left; the first texture coordinate of DrawQuad
// belongs to the first corner, the second to the third.
engine::QuadCorners Painter::Corners(Rect r) const {
    const Matrix& m = stack_.back().m;
    return {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
            m.Apply({r.x, r.y + r.h})};
}

void Painter::FillRect(Rect r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    const Color f = Final(c);
    if (f.a <= 0) return;
    renderer_->FillQuad(Corners(r), f);
}

// Expects a colour that has been through Final. Both texture coordinates are the same point, so
// the whole quad samples one spot of the page.
void Painter::Solid(Rect r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    const engine::UiTexture& page = atlas_.Texture(0, false, *renderer_);
    const engine::Vec2 uv = page.white.value_or(engine::Vec2{});
    renderer_->DrawQuad(page, Corners(r), uv, uv, c);
}

void Painter::FillRoundRect(Rect r, float radius, Color c) {
    // Larger corners would overlap: 100 x 40 with radius 30 is drawn with 20, and the middle strip
    // then has height 0, which Solid skips.
    radius = std::min({radius, r.w / 2, r.h / 2});
    // Passes `c` unfinished, because FillRect calls Final itself.
    if (radius < 0.5f) return FillRect(r, c);
    const Color f = Final(c);
    if (f.a <= 0 || r.w <= 0 || r.h <= 0) return;
    const engine::UiTexture& page = atlas_.Texture(0, false, *renderer_);
    const AtlasRegion& d = atlas_.disc();
    const float half = static_cast<float>(d.w) / 2;
    const float dx = static_cast<float>(d.x), dy = static_cast<float>(d.y);
    // The four corners are the quarters of the disc.
    const auto corner = [&](float x, float y, float sx, float sy) {
        renderer_->DrawQuad(page, Corners({x, y, radius, radius}), atlas_.Uv(0, dx + sx, dy + sy),
                            atlas_.Uv(0, dx + sx + half, dy + sy + half), f);
    };
    corner(r.x, r.y, 0, 0);
    corner(r.x + r.w - radius, r.y, half, 0);
    corner(r.x + r.w - radius, r.y + r.h - radius, half, half);
    corner(r.x, r.y + r.h - radius, 0, half);
    Solid({r.x + radius, r.y, r.w - 2 * radius, radius}, f);
    Solid({r.x, r.y + radius, r.w, r.h - 2 * radius}, f);
    Solid({r.x + radius, r.y + r.h - radius, r.w - 2 * radius, radius}, f);
}

void Painter::StrokeRect(Rect r, float width, float radius, Color c) {
    width = std::min({width, r.w / 2, r.h / 2});
    if (width <= 0) return;
    // The width is already at most half the shorter side, so the lower bound cannot pass the upper
    // one, which std::clamp requires.
    radius = std::clamp(radius, width, std::min(r.w, r.h) / 2);
    const Color f = Final(c);
    if (f.a <= 0) return;
    // No inner curve is left at such a radius, so the corners count as square: radius 0 with width
    // 2 was raised to 2 above and returns to 0 here.
    if (radius <= width) radius = 0;
    // The straight sides between the corners...
    Solid({r.x + radius, r.y, r.w - 2 * radius, width}, f);
    Solid({r.x + radius, r.y + r.h - width, r.w - 2 * radius, width}, f);
    Solid({r.x, r.y + std::max(radius, width), width, r.h - 2 * std::max(radius, width)}, f);
    Solid({r.x + r.w - width, r.y + std::max(radius, width), width,
           r.h - 2 * std::max(radius, width)},
          f);
    if (radius == 0) {
        for (const Rect& sq : {Rect{r.x, r.y, width, width}, Rect{r.x + r.w - width, r.y, width, width},
                               Rect{r.x, r.y + r.h - width, width, width},
                               Rect{r.x + r.w - width, r.y + r.h - width, width, width}})
            Solid(sq, f);
        return;
    }
    // ...and each corner as a ring of short segments.
    const engine::UiTexture& page = atlas_.Texture(0, false, *renderer_);
    const engine::Vec2 uv = page.white.value_or(engine::Vec2{});
    const Matrix& m = stack_.back().m;
    constexpr int kSteps = 8;
    const struct {
        float cx, cy, start;
    } corners[] = {{r.x + radius, r.y + radius, 180},
                   {r.x + r.w - radius, r.y + radius, 270},
                   {r.x + r.w - radius, r.y + r.h - radius, 0},
                   {r.x + radius, r.y + r.h - radius, 90}};
    const float inner = radius - width;
    for (const auto& k : corners)
        for (int i = 0; i < kSteps; ++i) {
            // Each step covers 11.25 degrees. As y points down, 180 is left and 270 is up, so the
            // top left corner starts with 180 to 191.25. One step's end equals the next one's
            // start, which closes the ring.
            const float a0 = (k.start + 90.0f * static_cast<float>(i) / kSteps) * 3.14159265f / 180;
            const float a1 = (k.start + 90.0f * static_cast<float>(i + 1) / kSteps) * 3.14159265f / 180;
            const auto at = [&](float rad, float a) {
                return m.Apply({k.cx + rad * std::cos(a), k.cy + rad * std::sin(a)});
            };
            renderer_->DrawQuad(page, {at(radius, a0), at(radius, a1), at(inner, a1), at(inner, a0)},
                                uv, uv, f);
        }
}

void Painter::DrawImage(const ImageItem& image, Rect r, Color c, Flip flip) {
    if (r.w <= 0 || r.h <= 0) return;
    const Color f = Final(c);
    if (f.a <= 0) return;
    const AtlasRegion* placed = atlas_.Place(image.atlasImage);
    if (!placed) return;
    const AtlasRegion& g = *placed;
    // The grey look takes two parts: the page is asked for with the grey flag, and Final has
    // already greyed the tint.
    const engine::UiTexture& page = atlas_.Texture(g.page, stack_.back().grayed, *renderer_);
    const bool flipX = flip == Flip::Horizontal || flip == Flip::Both;
    const bool flipY = flip == Flip::Vertical || flip == Flip::Both;
    // Slices along each axis: destination edges (units) and source edges (image texels).
    float dxs[4] = {0, r.w}, sxs[4] = {0, static_cast<float>(g.w)};
    float dys[4] = {0, r.h}, sys[4] = {0, static_cast<float>(g.h)};
    int nx = 1, ny = 1;
    if (image.scale9) {
        // Splits one axis into corner, middle and corner; the corners take one unit per texel if
        // they fit. With lo and hi 40 on a size of 40, k is 0.5 and the edges are 0, 20, 20, 40,
        // so the empty middle is skipped below.
        const auto nine = [](float size, int src, int lo, int hi, float* d, float* s) {
            // Too small for both corners: they shrink together, their texels stay whole.
            const float k = lo + hi > 0 && static_cast<float>(lo + hi) > size
                                ? size / static_cast<float>(lo + hi)
                                : 1.0f;
            d[0] = 0, d[1] = static_cast<float>(lo) * k, d[2] = size - static_cast<float>(hi) * k,
            d[3] = size;
            s[0] = 0, s[1] = static_cast<float>(lo), s[2] = static_cast<float>(src - hi),
            s[3] = static_cast<float>(src);
        };
        const auto& k = *image.scale9;
        nine(r.w, g.w, k[0], k[2], dxs, sxs);
        nine(r.h, g.h, k[1], k[3], dys, sys);
        nx = ny = 3;
    }
    for (int iy = 0; iy < ny; ++iy)
        for (int ix = 0; ix < nx; ++ix) {
            float x0 = dxs[ix], x1 = dxs[ix + 1], y0 = dys[iy], y1 = dys[iy + 1];
            if (x1 <= x0 || y1 <= y0) continue;
            float u0 = sxs[ix], u1 = sxs[ix + 1], v0 = sys[iy], v1 = sys[iy + 1];
            // Swapping u mirrors the texels inside the piece, and moving the piece mirrors its
            // place: in a width of 100, the left corner 0..30 lands on 70..100. Either alone would
            // leave the picture wrong.
            if (flipX) {
                std::swap(u0, u1);
                const float m0 = r.w - x1, m1 = r.w - x0;
                x0 = m0, x1 = m1;
            }
            if (flipY) {
                std::swap(v0, v1);
                const float m0 = r.h - y1, m1 = r.h - y0;
                y0 = m0, y1 = m1;
            }
            // Neighbouring pieces share their edges: the same points, on whole pixels.
            const auto at = [&](float x, float y) {
                return SlicePoint({r.x + x, r.y + y}, image.scale9.has_value());
            };
            renderer_->DrawQuad(page, {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)},
                                atlas_.Uv(g.page, static_cast<float>(g.x) + u0, static_cast<float>(g.y) + v0),
                                atlas_.Uv(g.page, static_cast<float>(g.x) + u1, static_cast<float>(g.y) + v1),
                                f);
        }
}

engine::Vec2 Painter::SlicePoint(Vec2 local, bool snap) const {
    const Matrix& m = stack_.back().m;
    const Vec2 p = m.Apply(local);
    // Upright, the renderer fills each piece as a rectangle of whole pixels, cutting off its
    // position and its size on their own: at a scale that puts an inner edge between pixels,
    // two pieces could then leave a pixel between them. An edge on the nearest whole pixel
    // is where both pieces meet, the pixels whose centres the piece covers.
    if (!snap || !m.IsAxisAligned()) return p;
    return {std::round(p.x), std::round(p.y)};
}

void Painter::DrawGlyph(const engine::Glyph& glyph, Rect r, Color c) {
    if (!glyph.texture) return;
    // No grey texture is asked for here: the grey look reaches text through its colour alone.
    const Color f = Final(c);
    if (f.a <= 0) return;
    renderer_->DrawQuad(renderer_->GlyphTexture(glyph), Corners(r), glyph.uv0, glyph.uv1, f);
}

}  // namespace uikit
