/*
 * Keeps a window's content pane, size and position in step, and passes showing, hiding and
 * ordering on to the root. Show finds the root through the context, while hiding needs the window
 * to be on a root already.
 */
#include "platform/uikit/Window.h"

#include "platform/uikit/Context.h"
#include "platform/uikit/Root.h"

namespace uikit {

Window::Window() {
    opaque = true;
}

void Window::SetContentPane(std::shared_ptr<Component> pane) {
    // The old pane must leave the children before the pointer to it is replaced; a null pane just
    // leaves the window without content.
    if (contentPane_) RemoveChild(contentPane_.get());
    contentPane_ = std::move(pane);
    if (!contentPane_) return;
    contentPane_->SetPosition(0, 0);
    AddChildAt(contentPane_, 0);
    SetSize(contentPane_->size());
}

void Window::OnSizeChanged() {
    if (contentPane_) contentPane_->SetSize(size());
}

Object* Window::HitTest(Vec2 local) {
    Object* hit = Component::HitTest(local);
    // The window's own empty area is its content's: see-through content lets touches by.
    if (hit == this && contentPane_ && !contentPane_->opaque) return nullptr;
    return hit;
}

bool Window::isShowing() const {
    // The first test keeps a detached window from counting as showing when both pointers are null.
    return parent() && parent() == root();
}

void Window::Show() {
    if (Context* ui = context()) ui->root().ShowWindow(*this);
}

void Window::Hide() {
    if (isShowing()) DoHideAnimation();
}

void Window::HideImmediately() {
    if (Root* r = root()) r->HideWindowImmediately(*this);
}

void Window::BringToFront() {
    if (Root* r = root()) r->BringToFront(*this);
}

void Window::Center(bool keep) {
    // Passing false does not switch off centring that was asked for earlier.
    keepCentred = keep || keepCentred;
    const Context* ui = context();
    if (!ui) return;
    const Vec2 rootSize = ui->rootSize();
    // The box's top-left, wherever the pivot is.
    const Vec2 topLeft{(rootSize.x - width()) / 2, (rootSize.y - height()) / 2};
    // A 400 by 300 window on a 1280 by 720 root has its top-left at 440, 210; with a 0.5 pivot as
    // anchor the position is 640, 360.
    SetPosition(pivotAsAnchor() ? topLeft.x + pivot().x * width() : topLeft.x,
                pivotAsAnchor() ? topLeft.y + pivot().y * height() : topLeft.y);
}

void Window::MakeFullScreen() {
    const Context* ui = context();
    if (!ui) return;
    SetSize(ui->rootSize());
    // Uses width() and height() after SetSize, so the offset fits the new size.
    SetPosition(pivotAsAnchor() ? pivot().x * width() : 0, pivotAsAnchor() ? pivot().y * height() : 0);
}

}  // namespace uikit
