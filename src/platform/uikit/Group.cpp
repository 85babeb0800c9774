/*
 * Sizes a group from its children's far edges: x 10 and width 50 give 60, and no children give
 * zero.
 */
#include "platform/uikit/Group.h"

#include <algorithm>

namespace uikit {

void Group::FitToChildren() {
    float right = 0, bottom = 0;
    for (const auto& child : children()) {
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    SetSize(right, bottom);
}

}  // namespace uikit
