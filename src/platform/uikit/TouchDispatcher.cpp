/*
 * Turns raw finger events into touches, drags, drops, long presses and clicks on the objects under
 * them. Each finger keeps a slot in fingers_ from Begin through Move to End, and Update, which
 * must use the same clock as Begin, fires long presses. Begin and end events bubble from the
 * touched object towards the root, while moves go to the objects that captured the finger. Slots
 * hold weak references, because handlers may destroy objects, and handlers may also end a touch,
 * so a slot is looked up again by id after they run.
 */
#include "platform/uikit/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/DragAgent.h"
#include "platform/uikit/LongPressGesture.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/Settings.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/Window.h"

namespace uikit {

namespace {

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void EventContext::CaptureTouch() {
    // The capturer is the object whose handler is running, as Deliver sets `sender` before each
    // call.
    if (dispatcher_ && sender) dispatcher_->Capture(fingerId, sender);
}

void EventContext::UncaptureTouch() {
    if (dispatcher_ && sender) dispatcher_->Uncapture(fingerId, sender);
}

TouchDispatcher::TouchDispatcher(Root& root, const Settings& settings)
    : root_(root), settings_(settings) {
    // Marks slots from which no finger has lifted yet, so that a query for finger 0 does not match
    // them.
    lastIds_.fill(-1);
}

TouchDispatcher::Finger* TouchDispatcher::Find(int id) {
    for (Finger& f : fingers_)
        if (f.down && f.id == id) return &f;
    return nullptr;
}

const TouchDispatcher::Finger* TouchDispatcher::Find(int id) const {
    for (const Finger& f : fingers_)
        if (f.down && f.id == id) return &f;
    return nullptr;
}

TouchDispatcher::Finger& TouchDispatcher::Claim(int id) {
    for (Finger& f : fingers_)
        if (!f.down) {
            // Clears the flags, captures and references of the slot's last touch. `down` stays
            // false until Begin sets it.
            f = Finger{};
            f.id = id;
            return f;
        }
    return fingers_[0];  // more fingers than we follow: the first one is dropped
}

EventContext TouchDispatcher::MakeContext(const Finger& f, Object* initiator) {
    EventContext c;
    c.dispatcher_ = this;
    c.initiator = initiator;
    c.fingerId = f.id;
    c.position = f.position;
    return c;
}

void TouchDispatcher::Deliver(Object& to, EventContext& context, Reaction reaction,
                              EventListener Object::*event) {
    // The object's own reaction runs before its listeners, and both share one context, so a change
    // made by the first is seen by the second. Either may be null, as for onDrop, which has no
    // reaction.
    context.sender = &to;
    if (reaction) (to.*reaction)(context);
    if (event) (to.*event).Call(context);
}

int TouchDispatcher::Bubble(Object* from, EventContext& context, Reaction reaction,
                            EventListener Object::*event) {
    int count = 0;
    // The path is collected before the first handler runs, so a handler that takes an object out
    // of its parent does not change the route. Ancestors beyond the size of chain_ are not called.
    for (Object* o = from; o && count < static_cast<int>(chain_.size()); o = o->parent())
        chain_[static_cast<size_t>(count++)] = o->shared_from_this();
    int reached = 0;
    for (int i = 0; i < count; ++i) {
        Deliver(*chain_[static_cast<size_t>(i)], context, reaction, event);
        ++reached;
        if (context.propagationStopped()) break;
    }
    // Lets go of the objects, which chain_ would otherwise keep alive until a later touch.
    for (int i = 0; i < count; ++i) chain_[static_cast<size_t>(i)].reset();
    return reached;
}

void TouchDispatcher::Begin(int id, Vec2 position, double time) {
    if (Find(id)) End(id, position, true);  // a begin without an end: the old touch ends
    Object* hit = root_.HitTest(position);
    root_.ClosePopupsOutside(hit);
    // A touch outside the focused input takes its focus away, also when it hits nothing.
    if (Context* context = root_.context())
        if (TextInput* input = context->focusedInput(); input && !input->IsAncestorOf(hit))
            input->Blur();
    if (settings_.bringWindowToFrontOnClick)
        for (Object* o = hit; o; o = o->parent())
            if (o->parent() == &root_) {
                if (auto* window = dynamic_cast<Window*>(o)) root_.BringToFront(*window);
                break;
            }

    Finger& f = Claim(id);
    f.down = true;
    f.position = f.downPosition = position;
    f.downTime = time;
    f.target = hit ? hit->weak_from_this() : std::weak_ptr<Object>();
    // The innermost object wins, since a reference once set is kept: with a draggable item in a
    // draggable window, the item is dragged. The long press may belong to another object than the
    // drag.
    for (Object* o = hit; o; o = o->parent()) {
        if (f.longPress.expired() && o->longPressGesture() && o->longPressGesture()->enabled)
            f.longPress = o->weak_from_this();
        if (f.draggable.expired() && o->draggable) f.draggable = o->weak_from_this();
    }
    // A finger that hits nothing still keeps its slot, so its position can be asked for.
    if (!hit) return;
    EventContext c = MakeContext(f, hit);
    Bubble(hit, c, &Object::HandleTouchBegin, &Object::onTouchBegin);
    if (const auto host = f.longPress.lock()) {
        EventContext g = MakeContext(f, hit);
        g.sender = host.get();
        host->longPressGesture()->onBegin.Call(g);
    }
}

void TouchDispatcher::StartDrag(Finger& f) {
    // Set even when the object is gone, so that a touch tries to start a drag just once.
    f.dragStarted = true;
    const auto object = f.draggable.lock();
    if (!object) return;
    // A drag rules out both the click and the long press of the same touch.
    CancelClick(f.id);
    f.longPress.reset();
    EventContext c = MakeContext(f, object.get());
    c.sender = object.get();
    object->onDragStart.Call(c);
    // A handler that prevents the default keeps the object in place and gets no onDragMove, but
    // onDragEnd still comes.
    if (!c.defaultPrevented()) {
        f.defaultDrag = true;
        // Read after onDragStart, so a place the handler gave the object becomes the start.
        f.dragStartPosition = object->position();
    }
}

void TouchDispatcher::Move(int id, Vec2 position) {
    Finger* f = Find(id);
    if (!f || position == f->position) return;
    f->position = position;
    Context* context = root_.context();
    if (context && context->dragAgent().dragging() && context->dragAgent().fingerId() == id)
        context->dragAgent().MoveTo(position);

    // The straight distance from the touch-down point counts: at the default 20, a travel of (12,
    // 16) is exactly 20 and does not start a drag, while (15, 15) is about 21.2 and does.
    if (!f->dragStarted && !f->draggable.expired() &&
        Distance(position, f->downPosition) > settings_.dragSensitivity)
        StartDrag(*f);
    if (f->defaultDrag)
        if (const auto object = f->draggable.lock()) {
            // The finger's travel, in the units of the object's parent.
            const Component* parent = object->parent();
            const Matrix toParent = parent ? parent->LocalToRootMatrix().Inverse() : Matrix{};
            // Mapping both points and taking the difference leaves out the parent's own offset:
            // under a parent drawn at twice its size, 40 units of finger travel move the object by
            // 20. Measuring from the touch-down point each time keeps rounding from adding up.
            const Vec2 a = toParent.Apply(f->downPosition), b = toParent.Apply(position);
            object->SetPosition(f->dragStartPosition.x + b.x - a.x, f->dragStartPosition.y + b.y - a.y);
            EventContext c = MakeContext(*f, object.get());
            c.sender = object.get();
            object->onDragMove.Call(c);
        }
    // Leaving the hold radius before the press fires drops it for good, onEnd included; after it
    // has fired, the finger may wander.
    if (!f->longPressFired && Distance(position, f->downPosition) > 0)
        if (const auto host = f->longPress.lock())
            if (Distance(position, f->downPosition) > host->longPressGesture()->holdRadius)
                f->longPress.reset();

    // A copy of the capturers: a handler may capture or release.
    std::array<std::shared_ptr<Object>, kCaptures> captures;
    const int count = f->captureCount;
    for (int i = 0; i < count; ++i) captures[static_cast<size_t>(i)] = f->captures[static_cast<size_t>(i)].lock();
    const std::shared_ptr<Object> target = f->target.lock();
    for (int i = 0; i < count; ++i)
        if (const auto& o = captures[static_cast<size_t>(i)]) {
            EventContext c = MakeContext(*f, target.get());
            Deliver(*o, c, &Object::HandleTouchMove, &Object::onTouchMove);
            // Looked up again because the handler may have ended this touch; the capturers left in
            // the copy then get no move.
            if (!(f = Find(id))) return;  // a handler ended the touch
        }
}

void TouchDispatcher::End(int id, Vec2 position, bool cancelled) {
    Finger* found = Find(id);
    if (!found) return;
    // Drags and capturers get the final position first. Their handlers may end the touch
    // themselves, so the slot is looked up again.
    Move(id, position);
    found = Find(id);
    if (!found) return;
    Finger f = *found;  // the slot is free from here on: handlers may begin new touches
    found->down = false;
    const size_t slot = static_cast<size_t>(found - fingers_.data());
    // Keeps the position for handlers that ask for it below, when Find no longer knows the finger.
    lastIds_[slot] = id;
    lastPositions_[slot] = position;
    f.position = position;
    const std::shared_ptr<Object> target = f.target.lock();

    Context* context = root_.context();
    if (context && context->dragAgent().dragging() && context->dragAgent().fingerId() == id) {
        // Copied before the drag stops. The context points at this local copy, so a drop handler
        // must not keep the pointer.
        const std::any data = context->dragAgent().data();
        context->dragAgent().StopDrag();
        if (Object* under = root_.HitTest(position)) {
            EventContext c = MakeContext(f, under);
            c.data = &data;
            Bubble(under, c, nullptr, &Object::onDrop);
        }
    }
    if (f.dragStarted)
        if (const auto object = f.draggable.lock()) {
            EventContext c = MakeContext(f, object.get());
            c.sender = object.get();
            object->onDragEnd.Call(c);
        }
    // Sent whether or not the press fired, unless movement or a drag has dropped it.
    if (const auto host = f.longPress.lock()) {
        EventContext c = MakeContext(f, target.get());
        c.sender = host.get();
        host->longPressGesture()->onEnd.Call(c);
    }
    // Strong references keep the capturers alive while the touch end bubbles.
    std::array<std::shared_ptr<Object>, kCaptures> captures;
    for (int i = 0; i < f.captureCount; ++i) captures[static_cast<size_t>(i)] = f.captures[static_cast<size_t>(i)].lock();
    if (target) {
        EventContext c = MakeContext(f, target.get());
        Bubble(target.get(), c, &Object::HandleTouchEnd, &Object::onTouchEnd);
    }
    // Capturers the bubbling did not reach.
    for (int i = 0; i < f.captureCount; ++i) {
        const auto& o = captures[static_cast<size_t>(i)];
        // Capturers above the target lie on the path the event has just bubbled along, so they are
        // left out here.
        if (!o || (target && o->IsAncestorOf(target.get()))) continue;
        EventContext c = MakeContext(f, target.get());
        Deliver(*o, c, &Object::HandleTouchEnd, &Object::onTouchEnd);
    }
    if (cancelled || f.clickCancelled || !target || !target->IsShownOnStage()) return;
    // Hit-tested anew, as the handlers above may have changed the scene. The finger may lift over
    // a child of the target, but lifting over a sibling makes no click.
    if (!target->IsAncestorOf(root_.HitTest(position))) return;
    EventContext c = MakeContext(f, target.get());
    Bubble(target.get(), c, &Object::HandleClick, &Object::onClick);
}

void TouchDispatcher::Update(double time) {
    for (Finger& f : fingers_) {
        if (!f.down || f.longPressFired) continue;
        const auto host = f.longPress.lock();
        if (!host) continue;
        LongPressGesture& g = *host->longPressGesture();
        // With a trigger of 1.5 and a touch begun at 10, the press fires at the first Update at
        // 11.5 or later.
        if (time - f.downTime < g.trigger) continue;
        // Set before the handler runs, so the press fires once per touch.
        f.longPressFired = true;
        if (g.cancelClick) CancelClick(f.id);
        EventContext c = MakeContext(f, f.target.lock().get());
        c.sender = host.get();
        g.onAction.Call(c);
    }
}

void TouchDispatcher::CancelClick(int id) {
    Finger* f = Find(id);
    if (!f || f->clickCancelled) return;
    f->clickCancelled = true;
    const auto target = f->target.lock();
    // Tells the target and all its ancestors, whether or not one of them stopped the touch begin.
    for (Object* o = target.get(); o; o = o->parent()) o->HandleTouchCancel();
}

void TouchDispatcher::Capture(int id, Object* object) {
    Finger* f = Find(id);
    if (!f || !object) return;
    for (int i = 0; i < f->captureCount; ++i)
        if (f->captures[static_cast<size_t>(i)].lock().get() == object) return;
    // Capturing twice has no further effect, and once kCaptures objects are listed a new one is
    // ignored.
    if (f->captureCount < kCaptures) f->captures[static_cast<size_t>(f->captureCount++)] = object->weak_from_this();
}

void TouchDispatcher::Uncapture(int id, Object* object) {
    Finger* f = Find(id);
    if (!f) return;
    for (int i = 0; i < f->captureCount; ++i)
        if (f->captures[static_cast<size_t>(i)].lock().get() == object) {
            // Closes the gap so that the first captureCount entries stay in use and in order:
            // removing A from A, B, C leaves B, C and clears the third.
            for (int k = i + 1; k < f->captureCount; ++k)
                f->captures[static_cast<size_t>(k - 1)] = f->captures[static_cast<size_t>(k)];
            f->captures[static_cast<size_t>(--f->captureCount)].reset();
            return;
        }
}

Vec2 TouchDispatcher::FingerPosition(int id) const {
    // A finger still down comes first; one that has lifted answers with its last position until
    // another touch ends in the same slot.
    if (const Finger* f = Find(id)) return f->position;
    for (size_t i = 0; i < lastIds_.size(); ++i)
        if (lastIds_[i] == id) return lastPositions_[i];
    return {};
}

bool TouchDispatcher::FingerDown(int id) const {
    // Already false while the handlers of End run.
    return Find(id) != nullptr;
}

Object* TouchDispatcher::ObjectUnderFinger(int id) const {
    // An unknown finger must give null, not whatever lies at the default position.
    const bool known = Find(id) || std::find(lastIds_.begin(), lastIds_.end(), id) != lastIds_.end();
    return known ? root_.HitTest(FingerPosition(id)) : nullptr;
}

std::shared_ptr<Object> TouchDispatcher::TouchTarget(int id) const {
    const Finger* f = Find(id);
    // Null when the finger is up, touched nothing, or its object no longer exists.
    return f ? f->target.lock() : nullptr;
}

}  // namespace uikit
