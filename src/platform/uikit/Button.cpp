/*
 * Tracks touches and selection and turns them into a page of the controller found in
 * SetupFromChildren; each change of a flag ends in UpdateState, which does nothing until that
 * controller is there.
 */
#include "platform/uikit/Button.h"

#include "platform/uikit/Context.h"
#include "platform/uikit/Controller.h"

namespace uikit {

void Button::SetSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    UpdateState();
}

void Button::SetGrayed(bool grayed) {
    Label::SetGrayed(grayed);
    UpdateState();
}

bool Button::drawnGrey() const {
    return grayed() && !(state_ && state_->PageIndex("disabled") >= 0);
}

void Button::SetupFromChildren() {
    Label::SetupFromChildren();
    state_ = GetController("button");
    UpdateState();
}

void Button::UpdateState() {
    if (!state_) return;
    const int disabled = state_->PageIndex("disabled");
    const int down = state_->PageIndex("down");
    // Without an "up" page the index is negative, so page 0 stands in.
    const int up = std::max(0, state_->PageIndex("up"));
    if (grayed() && disabled >= 0)
        state_->SetSelectedIndex(disabled);
    else if ((pressed_ || selected_) && down >= 0)
        state_->SetSelectedIndex(down);
    else
        state_->SetSelectedIndex(up);
}

void Button::HandleTouchBegin(EventContext&) {
    pressed_ = true;
    UpdateState();
}

void Button::HandleTouchEnd(EventContext&) {
    pressed_ = false;
    UpdateState();
}

void Button::HandleTouchCancel() {
    pressed_ = false;
    UpdateState();
}

void Button::HandleClick(EventContext&) {
    if (Context* ui = context()) ui->settings().PlayButtonSound(sound);
    // A radio button already selected stays so, without firing onChanged. The event is fired below
    // and not in SetSelected, so a selection set by code is silent.
    if (mode == ButtonMode::Common || (mode == ButtonMode::Radio && selected_)) return;
    SetSelected(mode == ButtonMode::Check ? !selected_ : true);
    EventContext changed;
    changed.sender = changed.initiator = this;
    onChanged.Call(changed);
}

}  // namespace uikit
