// The base of every UI element: a box in its parent's space (position, size, pivot, scale,
// rotation) with alpha, visibility, touchability and a grey look, and the events a touch can
// send it. Elements live in a tree of components; the root of the tree is the screen.
//
// Positions are package units with y down. Without an anchoring pivot the position is the
// box's top-left corner; with `SetPivot(px, py, true)` it is where the pivot point sits.
// Scaling and rotation always turn about the pivot.
//
// Objects are shared: the tree holds its children, code may hold them too. Create them with
// std::make_shared (or through the Context, for package items).
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Tween.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Matrix.h"

namespace uikit {

using engine::Color;
using engine::Rect;

class Component;
class Controller;
class LongPressGesture;
class Painter;
class Context;
class Root;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Geometry (parent units).
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    Vec2 position() const { return position_; }
    void SetPosition(float x, float y);
    void SetPosition(Vec2 p) { SetPosition(p.x, p.y); }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    Vec2 size() const { return size_; }
    void SetSize(float w, float h);
    void SetSize(Vec2 s) { SetSize(s.x, s.y); }
    Vec2 pivot() const { return pivot_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    // Moves the pivot; the box stays where it is (unless `asAnchor` changes).
    void SetPivot(float px, float py, bool asAnchor = false);
    Vec2 scale() const { return scale_; }
    void SetScale(float sx, float sy);
    float rotation() const { return rotation_; }
    void SetRotation(float degrees);

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void SetTouchable(bool t) { touchable_ = t; }
    bool grayed() const { return grayed_; }
    virtual void SetGrayed(bool g) { grayed_ = g; }
    // Whether drawing turns it grey: a greyed object, unless it has a disabled look of its own.
    virtual bool drawnGrey() const { return grayed_; }
    // Disabled: drawn grey and not touchable.
    bool enabled() const { return !grayed_ && touchable_; }
    virtual void SetEnabled(bool e);
    // Whether it can be seen: visible and not hidden by a controller page.
    bool shown() const { return visible_ && hiddenBy_ == 0; }

    // The text, icon and colour of kinds that have them (text, loader, button, ...); the
    // others ignore them. Controller pages set them through these.
    virtual std::string text() const { return {}; }
    virtual void SetText(std::string) {}
    virtual std::string icon() const { return {}; }
    virtual void SetIcon(std::string) {}
    virtual Color color() const { return Color::White(); }
    virtual void SetColor(Color) {}

    // The tree.
    Component* parent() const { return parent_; }
    void RemoveFromParent();
    // The root of the screen, when the object is on it.
    Root* root() const;
    bool onStage() const { return root() != nullptr; }
    // The toolkit this object works in: its root's context on the stage, the current one off
    // it. Null when there is none (its context has died, or none is current).
    Context* context() const;
    // On the stage and shown all the way up.
    bool IsShownOnStage() const;
    // `other` is this object or below it.
    bool IsAncestorOf(const Object* other) const;
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }

    // Transforms.
    Matrix LocalToParentMatrix() const;
    Matrix LocalToRootMatrix() const;
    Vec2 LocalToRoot(Vec2 local) const { return LocalToRootMatrix().Apply(local); }
    Vec2 RootToLocal(Vec2 rootPoint) const { return LocalToRootMatrix().Inverse().Apply(rootPoint); }
    // The centre of the box in root units (where a scripted tap lands).
    Vec2 CenterInRoot() const { return LocalToRoot({size_.x / 2, size_.y / 2}); }
    // The box's bounding rectangle in root units.
    Rect BoundsInRoot() const;

    // Touch events (EventContext tells where and which finger).
    EventListener onTouchBegin, onTouchMove, onTouchEnd, onClick;
    // Drag events of a draggable object; a drag-start handler may PreventDefault() so the
    // object itself stays put (and start the drag agent instead).
    bool draggable = false;
    EventListener onDragStart, onDragMove, onDragEnd;
    // A drag agent's drop over this object (EventContext::data is what it carried).
    EventListener onDrop;
    EventListener onAddedToStage, onRemovedFromStage;
    // Anything code wants to keep with the object.
    std::any data;

    // A long press on this object (made on first use).
    LongPressGesture& longPress();
    LongPressGesture* longPressGesture() const { return longPress_.get(); }

    // Tweens of this object's properties on the toolkit's tween runner; the returned handle
    // takes an ease, a delay and a completion. They stop doing anything once the object dies.
    engine::Tween TweenMove(Vec2 to, float duration);
    engine::Tween TweenScale(Vec2 to, float duration);
    engine::Tween TweenFade(float to, float duration);
    engine::Tween TweenRotate(float to, float duration);

    // The deepest touchable object at `local` (this object's units), or null.
    virtual Object* HitTest(Vec2 local);
    bool ContainsLocal(Vec2 local) const {
        return local.x >= 0 && local.y >= 0 && local.x < size_.x && local.y < size_.y;
    }

    // Drawing: called with the painter set to this object's transform.
    virtual void Draw(Painter&) {}

    // The toolkit's own reactions, run before the listeners of the same object.
    virtual void HandleTouchBegin(EventContext&) {}
    virtual void HandleTouchMove(EventContext&) {}
    virtual void HandleTouchEnd(EventContext&) {}
    virtual void HandleClick(EventContext&) {}
    // The touch that began here became a scroll or a drag: no click follows.
    virtual void HandleTouchCancel() {}
    // Once per frame while registered with Context::AddTicker; false: unregister.
    virtual bool Tick(float) { return false; }

protected:
    virtual void OnSizeChanged() {}
    // The object joined or left the screen (with its parent).
    virtual void OnStageChanged(bool onStage);
    // Extra local transform applied inside the pivot (a pressed button's shrink).
    virtual float pressScale() const { return 1; }

private:
    friend class Component;
    friend class Controller;
    friend class Root;
    void NotifyStage(bool onStage);

    std::string name_;
    Component* parent_ = nullptr;
    Vec2 position_;
    Vec2 size_;
    Vec2 pivot_;
    bool pivotAsAnchor_ = false;
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    float alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool grayed_ = false;
    uint32_t hiddenBy_ = 0;  // one bit per controller of the owner whose page hides it
    std::unique_ptr<LongPressGesture> longPress_;
};

}  // namespace uikit
