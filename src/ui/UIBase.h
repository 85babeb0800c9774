// The base of every screen and dialog: the package component shown in a WindowNormal, with
// the hooks the window calls. OnInit runs at the first showing, OnOpen at the end of every
// open animation and OnHide once the window has left the screen, so OnOpen and OnHide
// bracket each visible period (screens listen to the event bus between the two).
#pragma once

#include "platform/uikit/Component.h"

namespace MainUI {

class WindowNormal;

class UIBase : public uikit::Component {
public:
    // The window hosting this screen; set by OnInit.
    WindowNormal* window = nullptr;

    virtual void OnInit(WindowNormal& hostWindow);
    virtual void OnOpen() {}
    virtual void OnHide() {}
    virtual void SetButton() {}

    // Whether the window is on the screen (also during its close animation).
    bool IsShowing() const;

protected:
    // A screen closes itself by hiding its own window.
    void HideWindow();
};

}  // namespace MainUI
