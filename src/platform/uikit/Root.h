// The top of the UI tree, the size of the package's screen (1080 x 2340 units, or a little
// more on a screen of another shape). From the bottom up it holds: the windows in the order
// they were shown (other objects may sit among them), the modal layer under the topmost modal
// window, the popups, the modal wait, and the drag agent. It belongs to one context, which
// it knows until that context dies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/Component.h"

namespace uikit {

class Context;
class Graph;
class Window;

enum class PopupDirection { Auto, Up, Down };

class Root : public Component {
public:
    explicit Root(Context& context);
    ~Root() override;

    // The context this root belongs to; null once it is destroyed.
    Context* context() const { return context_; }

    void ShowWindow(Window& window);
    // Counts the windows and popups shown so far: what is drawn has changed when it moves.
    uint64_t showCount() const { return showCount_; }
    void HideWindow(Window& window);
    void HideWindowImmediately(Window& window);
    void BringToFront(Window& window);
    // Every window leaves at once, without animation; each gets its OnHide.
    void CloseAllWindows();
    // The shown windows, bottom to top.
    std::vector<Window*> windows() const;
    // The topmost modal window, or null.
    Window* TopModalWindow() const;

    // Shows `popup` next to `target` (above it for Up, below for Down, Auto: above when it
    // fits); it closes when a touch begins outside it. Null target: the centre of the screen.
    void ShowPopup(std::shared_ptr<Object> popup, Object* target,
                   PopupDirection direction = PopupDirection::Auto);
    // Null: every popup.
    void HidePopup(Object* popup = nullptr);
    bool HasAnyPopup() const { return !popups_.empty(); }
    const std::vector<std::shared_ptr<Object>>& popups() const { return popups_; }
    // Closes the popups that do not hold `hit`.
    void ClosePopupsOutside(const Object* hit);

    // The global modal wait: the component of Settings::globalModalWaiting over everything,
    // taking every touch. Not counted: one close ends any number of shows.
    void ShowModalWait();
    void CloseModalWait();
    bool modalWaitShown() const { return waitShown_; }
    Object* modalWaitPane() const { return waitPane_.get(); }

    // Keeps the layers' sizes and the centred windows in place after a size change.
    void OnResized();

    // An object drawn above everything and never hit (the drag agent) joins or leaves.
    void Attach(Object& overlay);
    void Detach(Object& overlay);

    Object* HitTest(Vec2 local) override;
    void Draw(Painter& painter) override;

private:
    friend class Context;
    Context* context_;
    std::shared_ptr<Graph> modalLayer_;
    std::shared_ptr<Graph> waitBlocker_;
    std::shared_ptr<Object> waitPane_;
    bool waitShown_ = false;
    uint64_t showCount_ = 0;
    std::vector<std::shared_ptr<Object>> popups_;
};

}  // namespace uikit
