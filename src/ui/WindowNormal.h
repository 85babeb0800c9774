// The window that hosts one screen: it forwards the toolkit's window hooks to the screen and
// plays the open animation (fade in while growing from half size with a small overshoot) and
// the close animation (fade out while shrinking back), or neither when made without them.
#pragma once

#include <memory>

#include "platform/engine/Tween.h"
#include "platform/uikit/Window.h"

namespace MainUI {

class UIBase;

class WindowNormal : public uikit::Window {
public:
    // Centred on the screen, and kept centred when the screen changes size.
    WindowNormal(std::shared_ptr<UIBase> contentPane, bool showOpenAni);

    bool showOpenAni = false;
    UIBase& content() const { return *content_; }
    // An open or close animation is running.
    bool animating() const { return alphaTween_.IsActive() || scaleTween_.IsActive(); }

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoShowAnimation() override;
    void DoHideAnimation() override;

private:
    void StopAnimation();
    // For the animations' completions, which may outlive the window.
    std::weak_ptr<WindowNormal> Self();

    UIBase* content_ = nullptr;
    engine::Tween alphaTween_, scaleTween_;
    bool hiding_ = false;
};

}  // namespace MainUI
