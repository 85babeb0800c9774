/*
 * Screens reach their window through the pointer OnInit stores; before that, IsShowing is false
 * and HideWindow does nothing.
 */
#include "ui/UIBase.h"

#include "ui/WindowNormal.h"

namespace MainUI {

void UIBase::OnInit(WindowNormal& hostWindow) {
    window = &hostWindow;
}

bool UIBase::IsShowing() const {
    return window && window->isShowing();
}

void UIBase::HideWindow() {
    if (window) window->Hide();
}

}  // namespace MainUI
