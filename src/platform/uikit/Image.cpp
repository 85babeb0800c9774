/*
 * Draws the item across the whole box, or nothing without one.
 */
#include "platform/uikit/Image.h"

#include "platform/uikit/Painter.h"

namespace uikit {

void Image::Draw(Painter& painter) {
    if (item) painter.DrawImage(*item, {0, 0, width(), height()}, tint, flip);
}

}  // namespace uikit
