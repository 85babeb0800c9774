// A label that reacts to touches: pressed while a finger is on it, a click when the finger
// lifts over it, the button sound on a click. In check mode a click flips `selected`, in
// radio mode it selects. The package item's controller "button" (pages up, down, disabled)
// follows the state, and the button shrinks to `downScale` while pressed. A greyed button with
// a "disabled" page shows that page as its disabled look and is not drawn grey.
#pragma once

#include <string>

#include "platform/uikit/Label.h"
#include "platform/uikit/PackageItems.h"

namespace uikit {

class Button : public Label {
public:
    ButtonMode mode = ButtonMode::Common;
    float downScale = 1;
    // "default": the button sound of the settings; "none": silent; else a sound name.
    std::string sound = "default";

    bool selected() const { return selected_; }
    void SetSelected(bool selected);
    bool pressed() const { return pressed_; }
    // Fires when a click changes `selected` (check and radio modes).
    EventListener onChanged;

    void SetGrayed(bool grayed) override;
    bool drawnGrey() const override;
    void SetupFromChildren() override;

    void HandleTouchBegin(EventContext& context) override;
    void HandleTouchEnd(EventContext& context) override;
    void HandleClick(EventContext& context) override;
    void HandleTouchCancel() override;

protected:
    float pressScale() const override { return pressed_ ? downScale : 1; }

private:
    void UpdateState();
    bool selected_ = false;
    bool pressed_ = false;
    Controller* state_ = nullptr;
};

}  // namespace uikit
