// What every reusable item component of the package offers (list items, the hold slot, the
// item tips): the attaching of its click handlers.
#pragma once

namespace MainUI {

class UIComBase {
public:
    virtual ~UIComBase() = default;
    virtual void SetButton() = 0;
};

}  // namespace MainUI
