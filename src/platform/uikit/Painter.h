// Draws the UI tree through the engine renderer. While an object draws, the painter holds its
// transform (local units to output pixels), the alpha and grey look it inherits and the clip
// of the lists around it, and offers the few primitives the object kinds need.
#pragma once

#include <vector>

#include "platform/engine/Renderer.h"
#include "platform/uikit/Matrix.h"
#include "platform/uikit/PackageItems.h"

namespace engine {
struct Glyph;
}

namespace uikit {

using engine::Rect;
class Atlas;
class Object;

class Painter {
public:
    explicit Painter(Atlas& atlas);

    // Draws `root` and everything under it; `toPixels` maps root units to output pixels.
    void Paint(engine::Renderer& renderer, Object& root, const Matrix& toPixels, double time);
    // Draws a child of the object drawing now, in its own transform (nothing when hidden).
    void DrawChild(Object& child);
    // Draws an object that is not in the tree (the modal layer, the drag agent) at `toParent`.
    void DrawDetached(Object& object, const Matrix& toRoot);

    void PushClip(Rect local);
    void PopClip();

    // Primitives, in the current object's units.
    void FillRect(Rect r, Color c);
    void FillRoundRect(Rect r, float radius, Color c);
    void StrokeRect(Rect r, float width, float radius, Color c);
    void DrawImage(const ImageItem& image, Rect r, Color c, Flip flip = Flip::None);
    void DrawGlyph(const engine::Glyph& glyph, Rect r, Color c);

    // Output pixels per local unit (vertically): the size text is rasterised at.
    float pixelScale() const { return stack_.back().m.VerticalScale(); }
    // The objects above scale this one (an animation): text reuses nearby glyph sizes.
    bool scaledByObjects() const;
    const Matrix& matrix() const { return stack_.back().m; }
    engine::Renderer& renderer() const { return *renderer_; }
    double time() const { return time_; }

private:
    struct State {
        Matrix m;
        float alpha = 1;
        bool grayed = false;
    };
    Color Final(Color c) const;
    engine::QuadCorners Corners(Rect r) const;
    // A corner of an image's piece in output pixels; `snap`: on the nearest whole pixel.
    Vec2 SlicePoint(Vec2 local, bool snap) const;
    // A solid quad inside the batch of atlas page 0.
    void Solid(Rect r, Color c);

    Atlas& atlas_;
    engine::Renderer* renderer_ = nullptr;
    std::vector<State> stack_;
    std::vector<Rect> clips_;  // output pixels
    float rootScale_ = 1;
    double time_ = 0;
};

}  // namespace uikit
