// A screen or dialog on the root: a content pane (a package component), a modal flag (the
// modal layer is drawn behind it and nothing below it takes touches), full screen or centred
// (optionally kept centred when the screen changes size). Touches on its empty area stop at
// it when its content pane is opaque and pass to the windows below when it is not.
//
// The root calls the hooks in this order: the first Show runs OnInit and then
// DoShowAnimation; every later Show runs DoShowAnimation again; an animation that ends calls
// OnShown. Hide runs DoHideAnimation, which ends with HideImmediately; OnHide runs once the
// window has left the screen (also when the root closes all windows at once). The defaults
// show and hide at once.
#pragma once

#include <memory>

#include "platform/uikit/Component.h"

namespace uikit {

class Window : public Component {
public:
    Window();

    void SetContentPane(std::shared_ptr<Component> pane);
    Component* contentPane() const { return contentPane_.get(); }

    bool modal = false;
    // Re-centre whenever the screen changes size.
    bool keepCentred = false;

    bool isShowing() const;
    bool inited() const { return inited_; }
    void Show();
    void Hide();
    void HideImmediately();
    void BringToFront();
    // Centres the window on the root (`keep`: and keeps it centred).
    void Center(bool keep = false);
    // The window and its content pane take the whole root.
    void MakeFullScreen();

    Object* HitTest(Vec2 local) override;

protected:
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void DoShowAnimation() { OnShown(); }
    virtual void DoHideAnimation() { HideImmediately(); }
    void OnSizeChanged() override;

private:
    friend class Root;
    std::shared_ptr<Component> contentPane_;
    bool inited_ = false;
};

}  // namespace uikit
