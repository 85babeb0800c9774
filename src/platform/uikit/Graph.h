// A filled rectangle or rounded rectangle with an optional outline.
#pragma once

#include "platform/uikit/Object.h"
#include "platform/uikit/PackageItems.h"

namespace uikit {

class Graph : public Object {
public:
    GraphShape shape = GraphShape::Rect;
    Color fillColor{1, 1, 1, 1};
    Color lineColor{0, 0, 0, 0};
    float lineSize = 0;
    float radius = 0;

    Color color() const override { return fillColor; }
    void SetColor(Color c) override { fillColor = c; }
    void Draw(Painter& painter) override;
};

}  // namespace uikit
