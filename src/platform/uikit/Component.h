// An object holding children, drawn in order (the last on top), with the controllers and
// transitions of its package item. Children are found by name: a name inside a group counts
// as a name of the component that holds the group.
//
// A class registered for a package item (Factory) overrides ConstructComponent: it runs once
// the children, controllers and transitions exist, to look them up by name.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/uikit/Object.h"

namespace uikit {

class Controller;
class Transition;
struct ComponentItem;

class Component : public Object {
public:
    Component();
    ~Component() override;

    void AddChild(std::shared_ptr<Object> child);
    // Index clamped to 0..numChildren(); a child already here moves.
    void AddChildAt(std::shared_ptr<Object> child, int index);
    void RemoveChild(Object* child);
    std::shared_ptr<Object> RemoveChildAt(int index);
    void RemoveChildren();
    int numChildren() const { return static_cast<int>(children_.size()); }
    Object* GetChildAt(int index) const;
    int GetChildIndex(const Object* child) const;
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }

    // Null when there is none (callers check).
    Object* GetChild(std::string_view name) const;
    template <class T>
    T* GetChild(std::string_view name) const {
        return dynamic_cast<T*>(GetChild(name));
    }
    // Names separated by "/": "ButtonUnlock/LabelNumber". In a list a number is an item index.
    Object* GetChildByPath(std::string_view path) const;
    Controller* GetController(std::string_view name) const;
    Transition* GetTransition(std::string_view name) const;
    const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }
    const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }
    Controller& AddController(std::string name, std::vector<std::string> pages);
    Transition& AddTransition(std::unique_ptr<Transition> transition);

    // Touches on the empty area hit the component itself.
    bool opaque = true;
    // Children are cut (drawn and touched) at the component's box.
    bool clip = false;
    // Kept for screens that turn draw-call batching off; drawing keeps the order either way.
    bool batching = true;

    // The package item it was made from; null for one made by code.
    const ComponentItem* packageItem() const { return packageItem_; }

    // Runs once its children, controllers and transitions exist.
    virtual void ConstructComponent() {}
    // A control (button, slider, ...) finds its named parts; runs before ConstructComponent,
    // and again by code that built the children itself.
    virtual void SetupFromChildren() {}

    // Offset of the children (a list's scroll position, negated).
    Vec2 contentOffset() const { return contentOffset_; }

    Object* HitTest(Vec2 local) override;
    void Draw(Painter& painter) override;

protected:
    // How one step of a path is looked up (a list also takes item indices).
    virtual Object* ChildForPath(std::string_view step) const { return GetChild(step); }
    void OnStageChanged(bool onStage) override;
    Vec2 contentOffset_;

private:
    friend class Builder;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    const ComponentItem* packageItem_ = nullptr;
};

}  // namespace uikit
