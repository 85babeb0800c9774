// Elements that move, show, hide and fade together. A group is transparent to names (its
// children are found from the component that holds it) and to touches (only its children
// can be hit); its size is the box around its children.
#pragma once

#include "platform/uikit/Component.h"

namespace uikit {

class Group : public Component {
public:
    Group() { opaque = false; }
    // Makes the size the box around the children (from the group's origin).
    void FitToChildren();
};

}  // namespace uikit
