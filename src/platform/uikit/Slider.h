// A progress bar the player drags: a touch anywhere on it sets the value from the finger's
// place along the bar, and moving the finger keeps setting it. The child "grip" (if any)
// sits at the end of the bar. onChanged fires after each change by the player.
#pragma once

#include "platform/uikit/EventListener.h"
#include "platform/uikit/ProgressBar.h"

namespace uikit {

class Slider : public ProgressBar {
public:
    bool wholeNumbers = false;
    EventListener onChanged;

    void SetupFromChildren() override;
    void HandleTouchBegin(EventContext& context) override;
    void HandleTouchMove(EventContext& context) override;

protected:
    void Update() override;

private:
    void SetFromFinger(EventContext& context);
    void PlaceGrip();
    Object* grip_ = nullptr;
};

}  // namespace uikit
