/*
 * Finger positions become values in SetFromFinger, which both touch handlers call, and PlaceGrip
 * puts the grip back at the bar's end on each Update.
 */
#include "platform/uikit/Slider.h"

#include <cmath>

namespace uikit {

void Slider::SetupFromChildren() {
    ProgressBar::SetupFromChildren();
    grip_ = GetChild("grip");
    PlaceGrip();
}

void Slider::Update() {
    ProgressBar::Update();
    PlaceGrip();
}

void Slider::PlaceGrip() {
    if (!grip_ || !bar_) return;
    grip_->SetPosition(bar_->x() + barWidth_ * Ratio() - grip_->width() / 2, grip_->y());
}

void Slider::HandleTouchBegin(EventContext& context) {
    // The slider keeps the touch, and a list around it does not scroll with it.
    context.CaptureTouch();
    context.StopPropagation();
    SetFromFinger(context);
}

void Slider::HandleTouchMove(EventContext& context) {
    SetFromFinger(context);
}

void Slider::SetFromFinger(EventContext& context) {
    if (barWidth_ <= 0) return;
    const float startX = bar_ ? bar_->x() : 0;
    // With the bar at x 10 and 200 wide, a finger at local x 60 gives 0.25; in a range of 0 to 10
    // that is 2.5, rounded to 3 for whole numbers.
    const float ratio = (RootToLocal(context.position).x - startX) / barWidth_;
    float v = min_ + std::clamp(ratio, 0.0f, 1.0f) * (max_ - min_);
    if (wholeNumbers) v = std::round(v);
    const float old = value_;
    SetValue(v);
    // Compared after SetValue, so a finger moving within one whole step stays silent.
    if (value_ == old) return;
    EventContext changed;
    changed.sender = changed.initiator = this;
    changed.fingerId = context.fingerId;
    changed.position = context.position;
    onChanged.Call(changed);
}

}  // namespace uikit
