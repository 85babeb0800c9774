/*
 * Holds the children by shared pointer while each child keeps a raw pointer back to its parent, so
 * adding and removing must change both sides together. Stage changes pass down the tree from here,
 * and HitTest walks the children in the reverse of the draw order, so the topmost one gets the
 * touch.
 */
#include "platform/uikit/Component.h"

#include <algorithm>

#include "platform/uikit/Controller.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/Painter.h"
#include "platform/uikit/Transition.h"

namespace uikit {

Component::Component() = default;

Component::~Component() {
    // A child may live on through another shared pointer, and its parent pointer would then
    // dangle.
    for (const auto& child : children_) child->parent_ = nullptr;
}

void Component::AddChild(std::shared_ptr<Object> child) {
    AddChildAt(std::move(child), numChildren());
}

void Component::AddChildAt(std::shared_ptr<Object> child, int index) {
    // Adding an ancestor would make a cycle of shared pointers and endless walks down the tree.
    if (!child || child.get() == this || child->IsAncestorOf(this)) return;
    if (child->parent_ == this) {
        const auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        // The index counts places after the child was taken out: in A, B, C, moving A to 2 gives
        // B, C, A. The child stays on the same parent, so no stage notice is sent.
        index = std::clamp(index, 0, numChildren());
        children_.insert(children_.begin() + index, std::move(child));
        return;
    }
    child->RemoveFromParent();
    index = std::clamp(index, 0, numChildren());
    Object* raw = child.get();
    raw->parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
    if (onStage()) raw->NotifyStage(true);
}

void Component::RemoveChild(Object* child) {
    const int index = GetChildIndex(child);
    if (index >= 0) RemoveChildAt(index);
}

std::shared_ptr<Object> Component::RemoveChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    std::shared_ptr<Object> child = std::move(children_[static_cast<size_t>(index)]);
    children_.erase(children_.begin() + index);
    const bool wasOnStage = onStage();
    child->parent_ = nullptr;
    // The child is told after it is detached, so its handlers already see no parent. The local
    // shared pointer keeps it alive through the call.
    if (wasOnStage) child->NotifyStage(false);
    return child;
}

void Component::RemoveChildren() {
    while (!children_.empty()) RemoveChildAt(numChildren() - 1);
}

Object* Component::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int Component::GetChildIndex(const Object* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

Object* Component::GetChild(std::string_view name) const {
    // Direct children are tried before groups, so a direct child hides one of the same name inside
    // a group.
    for (const auto& child : children_)
        if (child->name() == name) return child.get();
    for (const auto& child : children_)
        if (const auto* group = dynamic_cast<const Group*>(child.get()))
            if (Object* found = group->GetChild(name)) return found;
    return nullptr;
}

Object* Component::GetChildByPath(std::string_view path) const {
    const Component* at = this;
    Object* found = nullptr;
    // For "ButtonUnlock/LabelNumber" the first pass finds ButtonUnlock here and the second looks
    // up LabelNumber inside it. A step below something that is not a component gives null, and so
    // does an empty path.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (!at) return nullptr;
        found = at->ChildForPath(step);
        if (!found) return nullptr;
        at = dynamic_cast<const Component*>(found);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

Controller* Component::GetController(std::string_view name) const {
    for (const auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Transition* Component::GetTransition(std::string_view name) const {
    for (const auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

Controller& Component::AddController(std::string name, std::vector<std::string> pages) {
    controllers_.push_back(std::make_unique<Controller>(
        *this, static_cast<int>(controllers_.size()), std::move(name), std::move(pages)));
    return *controllers_.back();
}

Transition& Component::AddTransition(std::unique_ptr<Transition> transition) {
    transitions_.push_back(std::move(transition));
    return *transitions_.back();
}

Object* Component::HitTest(Vec2 local) {
    if (clip && !ContainsLocal(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Object& child = **it;
        if (!child.shown() || !child.touchable()) continue;
        // The point is in this component's space; the inverse matrix takes it into the child's. A
        // child that returns null lets the search go on to the siblings beneath it.
        if (Object* hit = child.HitTest(child.LocalToParentMatrix().Inverse().Apply(local)))
            return hit;
    }
    return opaque && ContainsLocal(local) ? this : nullptr;
}

void Component::Draw(Painter& painter) {
    if (clip) painter.PushClip({0, 0, width(), height()});
    for (const auto& child : children_) painter.DrawChild(*child);
    if (clip) painter.PopClip();
}

void Component::OnStageChanged(bool onStage) {
    for (const auto& t : transitions_) t->OnStageChanged(onStage);
    // A copy of the list: a handler may change the children.
    const std::vector<std::shared_ptr<Object>> children = children_;
    for (const auto& child : children) child->NotifyStage(onStage);
}

}  // namespace uikit
