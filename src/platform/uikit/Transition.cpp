/*
 * Plays a list of timed property changes as one run of tweens, then repeats or finishes when the
 * last of them completes. Play sets the count of runs and calls RunOnce, which makes one tween per
 * item; each completion lands in ItemDone, which starts the next run or calls the completion
 * callback. Stop and the destructor raise run_ before killing tweens, so late completions no
 * longer match.
 */
#include "platform/uikit/Transition.h"

#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Object.h"

namespace uikit {

namespace {

// A colour serves as four plain floats, so one kind of tween fits all the properties; Write must
// unpack the same slots.
engine::Color Read(const Object& o, TransitionProperty p) {
    switch (p) {
        case TransitionProperty::XY: return {o.x(), o.y(), 0, 0};
        case TransitionProperty::Scale: return {o.scale().x, o.scale().y, 0, 0};
        case TransitionProperty::Alpha: return {o.alpha(), 0, 0, 0};
        case TransitionProperty::Rotation: return {o.rotation(), 0, 0, 0};
        case TransitionProperty::Color: return o.color();
        case TransitionProperty::Visible: return {o.visible() ? 1.0f : 0.0f, 0, 0, 0};
    }
    return {};
}

void Write(Object& o, TransitionProperty p, engine::Color v) {
    switch (p) {
        case TransitionProperty::XY: o.SetPosition(v.r, v.g); break;
        case TransitionProperty::Scale: o.SetScale(v.r, v.g); break;
        case TransitionProperty::Alpha: o.SetAlpha(v.r); break;
        case TransitionProperty::Rotation: o.SetRotation(v.r); break;
        case TransitionProperty::Color: o.SetColor(v); break;
        case TransitionProperty::Visible: o.SetVisible(v.r > 0.5f); break;
    }
}

}  // namespace

Transition::Transition(Component& owner, std::string name)
    : owner_(owner), name_(std::move(name)) {}

Transition::~Transition() {
    ++run_;
    for (engine::Tween& t : tweens_) t.Kill();
}

// An unfinished run is dropped without calling its callback. With `times` 0 and `repeat` 2,
// timesLeft_ becomes 3; a negative `repeat` gives -1, which ItemDone does not count down.
void Transition::Play(std::function<void()> onComplete, int times, float delay) {
    Stop(false, false);
    onComplete_ = std::move(onComplete);
    timesLeft_ = times != 0 ? times : (repeat < 0 ? -1 : 1 + repeat);
    playing_ = true;
    RunOnce(delay);
}

void Transition::RunOnce(float delay) {
    const uint64_t run = ++run_;
    tweens_.clear();
    pending_ = items_.size();
    Context* ui = owner_.context();
    if (items_.empty() || !ui) {  // nothing to wait for: done at once
        // One pending item and one time left make this single ItemDone call reach the callback;
        // otherwise an endless transition without items would recurse for ever.
        pending_ = 1;
        timesLeft_ = 1;
        ItemDone(run);
        return;
    }
    // The callbacks hold only pointers (the items stay put while the transition lives, and
    // its destructor kills its tweens), so a looping transition restarts without allocating.
    for (const TransitionItem& item : items_) {
        const TransitionItem* it = &item;
        const auto set = [it](engine::Color v) {
            if (const auto o = it->target.lock()) Write(*o, it->property, v);
        };
        engine::Tween tween;
        // The 0 to 1 range is a dummy: the setter ignores it and writes `to`, so `from` plays no
        // part here.
        if (item.duration <= 0 || item.property == TransitionProperty::Visible) {
            tween = ui->tweens().To(
                [it](float) {
                    if (const auto o = it->target.lock()) Write(*o, it->property, it->to);
                },
                0.0f, 1.0f, 0);
        } else if (item.from) {
            tween = ui->tweens().To(set, *item.from, item.to, item.duration);
        } else {
            const auto get = [it] {
                const auto o = it->target.lock();
                return o ? Read(*o, it->property) : engine::Color{};
            };
            tween = ui->tweens().To(get, set, item.to, item.duration);
        }
        // A play delay of 0.5 and an item time of 1.2 wait 1.7 seconds; repeats pass a delay of 0.
        tween.SetDelay(delay + item.time).SetEase(item.ease).OnComplete([this, run] { ItemDone(run); });
        if (decoration) tween.SetDecoration();
        tweens_.push_back(tween);
    }
}

void Transition::ItemDone(uint64_t run) {
    if (run != run_ || pending_ == 0 || --pending_ > 0) return;
    if (timesLeft_ < 0 || --timesLeft_ > 0) {
        RunOnce(0);
        return;
    }
    playing_ = false;
    // Moved out first, so the callback may call Play and store a new one while it runs.
    const auto callback = std::move(onComplete_);
    onComplete_ = {};
    if (callback) callback();
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_) return;
    playing_ = false;
    ++run_;  // the kills below must not count as completions
    std::vector<engine::Tween> tweens;
    // The loop walks a local list, so a change to tweens_ during a kill cannot disturb it.
    tweens.swap(tweens_);
    for (engine::Tween& t : tweens) t.Kill(setToComplete);
    const auto callback = std::move(onComplete_);
    onComplete_ = {};
    if (processCallback && callback) callback();
}

void Transition::OnStageChanged(bool onStage) {
    if (!autoPlay) return;
    if (onStage)
        Play();
    else
        Stop(false, false);
}

}  // namespace uikit
