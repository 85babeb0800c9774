/*
 * Keeps the windows as ordinary children, while popups, the modal wait and the modal layer stand
 * outside the child list with only their parent set to the root. Draw therefore paints these
 * layers in its own order, from the bottom up, and HitTest asks them from the top down. A change
 * to one order needs the same change in the other.
 */
#include "platform/uikit/Root.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/DragAgent.h"
#include "platform/uikit/Graph.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Painter.h"
#include "platform/uikit/Window.h"

namespace uikit {

Root::Root(Context& context)
    : context_(&context),
      modalLayer_(std::make_shared<Graph>()),
      waitBlocker_(std::make_shared<Graph>()) {
    opaque = false;
    SetName("root");
    modalLayer_->SetName("modalLayer");
    waitBlocker_->SetName("modalWait");
    waitBlocker_->fillColor = {0, 0, 0, 0};
    // They stand above nothing, but touches that hit them end at the root.
    modalLayer_->parent_ = this;
    waitBlocker_->parent_ = this;
}

Root::~Root() {
    // Others may still share these objects; their plain parent pointers must not outlive the root.
    modalLayer_->parent_ = nullptr;
    waitBlocker_->parent_ = nullptr;
    if (waitPane_) waitPane_->parent_ = nullptr;
    for (const auto& p : popups_) p->parent_ = nullptr;
}

void Root::Attach(Object& overlay) {
    overlay.RemoveFromParent();
    // The overlay gets a parent but does not enter children(), so Draw and HitTest have to reach
    // it separately.
    overlay.parent_ = this;
    overlay.NotifyStage(true);
}

void Root::Detach(Object& overlay) {
    overlay.parent_ = nullptr;
    overlay.NotifyStage(false);
}

void Root::ShowWindow(Window& window) {
    // Shown again: to the top, and the open animation runs again.
    ++showCount_;
    AddChild(window.shared_from_this());
    // OnInit runs once, with the window already on the root, and before centring, so a size it
    // sets counts. The flag is set first, so showing the window again from inside OnInit does not
    // repeat it.
    if (!window.inited_) {
        window.inited_ = true;
        window.OnInit();
    }
    if (window.keepCentred) window.Center();
    window.DoShowAnimation();
}

void Root::HideWindow(Window& window) {
    window.Hide();
}

void Root::HideWindowImmediately(Window& window) {
    // A window that is not on the root gets no second OnHide.
    if (window.parent() != this) return;
    // RemoveChild may drop the last other reference, and OnHide still has to run on a live window.
    const std::shared_ptr<Object> keep = window.shared_from_this();
    RemoveChild(&window);
    window.OnHide();
}

void Root::BringToFront(Window& window) {
    // Only the order changes: no animation runs and showCount_ stays.
    if (window.parent() == this) AddChildAt(window.shared_from_this(), numChildren());
}

void Root::CloseAllWindows() {
    // windows() returns a separate list, so removing children does not disturb this loop.
    for (Window* w : windows()) HideWindowImmediately(*w);
}

std::vector<Window*> Root::windows() const {
    std::vector<Window*> out;
    for (const auto& child : children())
        if (auto* w = dynamic_cast<Window*>(child.get())) out.push_back(w);
    return out;
}

Window* Root::TopModalWindow() const {
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (auto* w = dynamic_cast<Window*>(it->get()); w && w->modal && w->shown()) return w;
    return nullptr;
}

void Root::ShowPopup(std::shared_ptr<Object> popup, Object* target, PopupDirection direction) {
    if (!popup) return;
    ++showCount_;
    // A popup that is already open is taken out first, so it moves to the top and is not listed
    // twice.
    HidePopup(popup.get());
    Vec2 at{(width() - popup->width()) / 2, (height() - popup->height()) / 2};
    if (target && target->onStage()) {
        const Rect t = target->BoundsInRoot();
        // With a target at y 100 and height 50 and a popup 200 high, above is -100 and below is
        // 150, so Auto opens it downwards.
        const float above = t.y - popup->height(), below = t.y + t.h;
        const bool up = direction == PopupDirection::Up ||
                        (direction == PopupDirection::Auto && above >= 0);
        at = {t.x + (t.w - popup->width()) / 2, up ? above : below};
    }
    // Kept whole on the screen.
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, width() - popup->width()));
    // The inner max keeps the upper limit from falling below 0 for a popup larger than the root,
    // as std::clamp needs; such a popup starts at 0.
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, height() - popup->height()));
    // The position worked out above is the popup's top left corner, so the pivot has to be there
    // too.
    popup->SetPivot(0, 0, false);
    popup->SetPosition(at);
    Object& raw = *popup;
    popups_.push_back(std::move(popup));
    Attach(raw);
}

void Root::HidePopup(Object* popup) {
    // Runs backwards so that erasing does not shift entries still to come. The popup leaves the
    // list before Detach notifies it, and the local pointer keeps it alive until then.
    for (size_t i = popups_.size(); i-- > 0;) {
        if (popup && popups_[i].get() != popup) continue;
        const std::shared_ptr<Object> p = std::move(popups_[i]);
        popups_.erase(popups_.begin() + static_cast<std::ptrdiff_t>(i));
        Detach(*p);
    }
}

void Root::ClosePopupsOutside(const Object* hit) {
    // The index is checked again because closing one popup may lead to others being closed as
    // well.
    for (size_t i = popups_.size(); i-- > 0;)
        if (i < popups_.size() && !popups_[i]->IsAncestorOf(hit)) HidePopup(popups_[i].get());
}

void Root::ShowModalWait() {
    if (waitShown_) return;
    waitShown_ = true;
    // The pane is created on the first show and kept for later ones. If creation fails, the error
    // is logged, the blocker still takes the touches, and the next show tries again.
    if (!waitPane_ && context_ && !context_->settings().globalModalWaiting.empty()) {
        waitPane_ = context_->CreateObject(context_->settings().globalModalWaiting);
        if (!waitPane_)
            engine::Log::Error("UI: no modal-wait component at " +
                               context_->settings().globalModalWaiting);
    }
    waitBlocker_->SetSize(size());
    if (waitPane_) {
        waitPane_->SetPosition((width() - waitPane_->width()) / 2, (height() - waitPane_->height()) / 2);
        Attach(*waitPane_);
    }
}

void Root::CloseModalWait() {
    if (!waitShown_) return;
    waitShown_ = false;
    if (waitPane_) Detach(*waitPane_);
}

void Root::OnResized() {
    modalLayer_->SetSize(size());
    waitBlocker_->SetSize(size());
    if (waitPane_)
        waitPane_->SetPosition((width() - waitPane_->width()) / 2, (height() - waitPane_->height()) / 2);
    for (Window* w : windows())
        if (w->keepCentred) w->Center();
}

Object* Root::HitTest(Vec2 local) {
    // While the wait is shown, the search ends here: a touch goes to the pane or else to the
    // blocker, never to popups or windows.
    if (waitShown_) {
        if (waitPane_ && waitPane_->shown() && waitPane_->touchable())
            if (Object* hit = waitPane_->HitTest(waitPane_->LocalToParentMatrix().Inverse().Apply(local)))
                return hit;
        return waitBlocker_.get();
    }
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) {
        Object& p = **it;
        if (!p.shown() || !p.touchable()) continue;
        // The point is turned into the popup's own units by inverting its transform to the root.
        if (Object* hit = p.HitTest(p.LocalToParentMatrix().Inverse().Apply(local))) return hit;
    }
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        Object& child = **it;
        // Hidden children are skipped before the modal test, so a hidden modal window blocks
        // nothing. A shown one that is not touchable still does.
        if (!child.shown()) continue;
        if (child.touchable())
            if (Object* hit = child.HitTest(child.LocalToParentMatrix().Inverse().Apply(local)))
                return hit;
        // Nothing below a modal window takes touches.
        if (const auto* w = dynamic_cast<const Window*>(&child); w && w->modal) return modalLayer_.get();
    }
    return nullptr;
}

void Root::Draw(Painter& painter) {
    const Window* topModal = TopModalWindow();
    if (context_) modalLayer_->fillColor = context_->settings().modalLayerColor;
    modalLayer_->SetSize(size());
    for (const auto& child : children()) {
        // The layer is drawn once, right under the topmost modal window. With windows A, modal B,
        // C and modal D, it comes between C and D and so covers B as well.
        if (child.get() == topModal) painter.DrawChild(*modalLayer_);
        painter.DrawChild(*child);
    }
    for (const auto& p : popups_) painter.DrawChild(*p);
    if (waitShown_) {
        painter.DrawChild(*waitBlocker_);
        if (waitPane_) painter.DrawChild(*waitPane_);
    }
    // Drawn last, so the dragged object stays above even the modal wait.
    if (context_ && context_->dragAgent().dragging())
        painter.DrawChild(context_->dragAgent().agent());
}

}  // namespace uikit
