// An image item of a package, stretched to the box (by its nine-slice insets when it has
// them), tinted and optionally flipped.
#pragma once

#include "platform/uikit/Object.h"
#include "platform/uikit/PackageItems.h"

namespace uikit {

class Image : public Object {
public:
    const ImageItem* item = nullptr;
    Color tint{1, 1, 1, 1};
    Flip flip = Flip::None;

    Color color() const override { return tint; }
    void SetColor(Color c) override { tint = c; }
    void Draw(Painter& painter) override;
};

}  // namespace uikit
