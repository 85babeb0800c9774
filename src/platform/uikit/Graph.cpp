/*
 * Draws the fill first and the outline over it, skipping either when it is fully transparent; a
 * plain rectangle ignores the radius.
 */
#include "platform/uikit/Graph.h"

#include "platform/uikit/Painter.h"

namespace uikit {

void Graph::Draw(Painter& painter) {
    const Rect box{0, 0, width(), height()};
    const float r = shape == GraphShape::RoundRect ? radius : 0;
    if (fillColor.a > 0) painter.FillRoundRect(box, r, fillColor);
    if (lineSize > 0 && lineColor.a > 0) painter.StrokeRect(box, lineSize, r, lineColor);
}

}  // namespace uikit
