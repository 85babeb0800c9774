/*
 * Keeps an element's geometry and turns it into matrices, finds the root and toolkit by walking up
 * the parent links, and starts property tweens. Transforms are built on demand from position,
 * size, pivot, scale and rotation, so setters have no cached matrix to refresh. Tweens write back
 * through the public setters.
 */
#include "platform/uikit/Object.h"

#include "platform/engine/Log.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/LongPressGesture.h"
#include "platform/uikit/Root.h"

namespace uikit {

// Constructor and destructor are defined here because the unique_ptr to LongPressGesture, only
// forward-declared in the header, needs the complete type.
Object::Object() = default;
Object::~Object() = default;

void Object::SetPosition(float x, float y) {
    position_ = {x, y};
}

void Object::SetSize(float w, float h) {
    w = std::max(0.0f, w);
    h = std::max(0.0f, h);
    if (w == size_.x && h == size_.y) return;
    // An anchored pivot stays where it is and the box grows around it; otherwise the
    // top-left corner stays.
    size_ = {w, h};
    OnSizeChanged();
}

void Object::SetPivot(float px, float py, bool asAnchor) {
    const Vec2 oldOffset{pivot_.x * size_.x, pivot_.y * size_.y};
    // Recovers the top-left corner under the old pivot, then rewrites position_ for the new one. A
    // 100x40 box at (10, 10) given an anchoring pivot of (0.5, 0.5) gets position (60, 30);
    // dropping the anchor brings back (10, 10).
    const Vec2 topLeft = pivotAsAnchor_ ? Vec2{position_.x - oldOffset.x, position_.y - oldOffset.y}
                                        : position_;
    pivot_ = {px, py};
    pivotAsAnchor_ = asAnchor;
    position_ = asAnchor ? Vec2{topLeft.x + px * size_.x, topLeft.y + py * size_.y} : topLeft;
}

void Object::SetScale(float sx, float sy) {
    scale_ = {sx, sy};
}

void Object::SetRotation(float degrees) {
    rotation_ = degrees;
}

void Object::SetEnabled(bool e) {
    SetGrayed(!e);
    touchable_ = e;
}

void Object::RemoveFromParent() {
    if (parent_) parent_->RemoveChild(this);
}

Root* Object::root() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    // Null when the topmost ancestor is not a Root, which is how onStage() tells that an object is
    // off the screen.
    return dynamic_cast<Root*>(const_cast<Object*>(o));
}

Context* Object::context() const {
    if (const Root* r = root()) return r->context();
    return Context::Current();
}

bool Object::IsShownOnStage() const {
    const Object* o = this;
    // The topmost object's own visibility is not checked, only that it is a Root.
    for (; o->parent_; o = o->parent_)
        if (!o->shown()) return false;
    return dynamic_cast<const Root*>(o) != nullptr;
}

bool Object::IsAncestorOf(const Object* other) const {
    for (; other; other = other->parent_)
        if (other == this) return true;
    return false;
}

Matrix Object::LocalToParentMatrix() const {
    const Vec2 pv{pivot_.x * size_.x, pivot_.y * size_.y};
    // The pivot point in the parent's space, about which scale and rotation turn.
    Vec2 at = pivotAsAnchor_ ? position_ : Vec2{position_.x + pv.x, position_.y + pv.y};
    if (parent_) {
        const Vec2 offset = parent_->contentOffset();
        at = {at.x + offset.x, at.y + offset.y};
    }
    const float press = pressScale();
    const Vec2 s{scale_.x * press, scale_.y * press};
    // Same result as the product below, without the trigonometry. A 100x100 box at (0, 0) with a
    // centre pivot and scale 0.5 has its pivot at 50, so it starts at 50 - 0.5 * 50 = 25.
    if (rotation_ == 0)
        return {s.x, 0, 0, s.y, at.x - s.x * pv.x, at.y - s.y * pv.y};
    return Matrix::Translate(at) * Matrix::Rotate(rotation_) * Matrix::Scale(s) *
           Matrix::Translate({-pv.x, -pv.y});
}

Matrix Object::LocalToRootMatrix() const {
    Matrix m = LocalToParentMatrix();
    // Stops before the topmost ancestor's own matrix, so the result is in that ancestor's local
    // units.
    for (const Object* p = parent_; p && p->parent_; p = p->parent_) m = p->LocalToParentMatrix() * m;
    return m;
}

Rect Object::BoundsInRoot() const {
    const Matrix m = LocalToRootMatrix();
    // All four corners are needed, since under rotation any of them can be the extreme one.
    const Vec2 p[4] = {m.Apply({0, 0}), m.Apply({size_.x, 0}), m.Apply({size_.x, size_.y}),
                       m.Apply({0, size_.y})};
    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

LongPressGesture& Object::longPress() {
    if (!longPress_) longPress_ = std::make_unique<LongPressGesture>();
    return *longPress_;
}

Object* Object::HitTest(Vec2 local) {
    // Tests the box alone; the left and top edges count as inside, the right and bottom do not, so
    // an empty box is never hit.
    return ContainsLocal(local) ? this : nullptr;
}

void Object::OnStageChanged(bool) {}

void Object::NotifyStage(bool onStage) {
    // The subclass hook runs before the listeners.
    OnStageChanged(onStage);
    EventContext context;
    context.sender = context.initiator = this;
    (onStage ? onAddedToStage : onRemovedFromStage).Call(context);
}

namespace {

// A tween setter that acts only while its object lives.
template <class T, class Apply>
std::function<void(T)> Setter(Object& object, Apply apply) {
    // Holds only a weak reference, so a running tween does not keep the object alive. The object
    // must already be owned by a shared_ptr, or the lock fails and nothing is set.
    return [weak = object.weak_from_this(), apply](T v) {
        if (const auto o = weak.lock()) apply(*o, v);
    };
}

// A tween on the runner of the object's toolkit; without a toolkit, an empty handle.
template <class T>
engine::Tween Animate(const Object& object, std::function<void(T)> set, T from, T to,
                      float duration) {
    Context* context = object.context();
    if (!context) {
        engine::Log::Error("UI: no toolkit to animate \"" + object.name() + "\"");
        return {};
    }
    return context->tweens().To(std::move(set), from, to, duration);
}

}  // namespace

engine::Tween Object::TweenMove(Vec2 to, float duration) {
    // The start value is read at the time of the call. x and y travel in a Vec3 whose z stays 0
    // and is ignored by the setter.
    const Vec2 from = position_;
    return Animate(
        *this,
        Setter<engine::Vec3>(*this, [](Object& o, engine::Vec3 v) { o.SetPosition(v.x, v.y); }),
        engine::Vec3{from.x, from.y, 0}, engine::Vec3{to.x, to.y, 0}, duration);
}

engine::Tween Object::TweenScale(Vec2 to, float duration) {
    const Vec2 from = scale_;
    return Animate(
        *this, Setter<engine::Vec3>(*this, [](Object& o, engine::Vec3 v) { o.SetScale(v.x, v.y); }),
        engine::Vec3{from.x, from.y, 0}, engine::Vec3{to.x, to.y, 0}, duration);
}

engine::Tween Object::TweenFade(float to, float duration) {
    return Animate(*this, Setter<float>(*this, [](Object& o, float v) { o.SetAlpha(v); }), alpha_,
                   to, duration);
}

engine::Tween Object::TweenRotate(float to, float duration) {
    return Animate(*this, Setter<float>(*this, [](Object& o, float v) { o.SetRotation(v); }),
                   rotation_, to, duration);
}

}  // namespace uikit
