/*
 * Turns calls on light tween handles into work on the records kept by a runner's Impl. A handle
 * holds a runner pointer and an id; its settings look the record up on each call and do nothing
 * once the tween has ended. Sequence methods pass both ids on to Impl, which works out the place
 * on the timeline. The To, Punch and Shake factories fill in a TweenRecord and give it to
 * Impl::Add, whose id becomes the new handle. Step then drives the records, so a delay or a
 * sequence item has to be given before the start.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/TweenMotion.h"
#include "platform/engine/TweenRunnerImpl.h"

namespace engine {
namespace {

float Seconds(float s) {
    return s > 0 ? s : 0;
}  // negative and NaN durations: none
TweenValue FromFloat(float v) {
    return {v, 0, 0, 0};
}
TweenValue FromVec3(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
TweenValue Value(float v) { return FromFloat(v); }
TweenValue Value(Vec3 v) { return FromVec3(v); }
TweenValue Value(Color c) { return c; }

}  // namespace

// --- Tween handle -------------------------------------------------------------------------

TweenRecord* Tween::Find() const {
    // A default-made handle has no runner and finds nothing, like one whose tween has ended. Use
    // the pointer at once: adding another tween may move the records.
    return runner_ ? runner_->impl_->Find(id_) : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    // A tween in a sequence has its place on the timeline; a started one has no delay left.
    TweenRecord* r = Find();
    if (r && !r->started && r->parent == 0) r->delay = Seconds(seconds);
    return *this;
}

Tween& Tween::SetDecoration() {
    TweenRecord* r = Find();
    // The check keeps a second call from counting the same tween twice, since MarkDead takes it
    // off liveDecorations only once.
    if (r && !r->decoration) {
        r->decoration = true;
        ++runner_->impl_->liveDecorations;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Find()) r->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Find()) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (runner_) runner_->impl_->Kill(id_, complete);
}

bool Tween::IsActive() const {
    return Find() != nullptr;
}

// --- Sequence -------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    // Ids are unique only within one runner, so an id from another runner could name an unrelated
    // tween here. Such a pair is ignored without a message.
    if (tween_.runner_ && tween.runner_ == tween_.runner_)
        tween_.runner_->impl_->AddToSequence(tween_.id_, tween.id_,
                                             TweenRunner::Impl::Placement::Append);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (tween_.runner_ && tween.runner_ == tween_.runner_)
        tween_.runner_->impl_->AddToSequence(tween_.id_, tween.id_,
                                             TweenRunner::Impl::Placement::Join);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (tween_.runner_ && tween.runner_ == tween_.runner_)
        tween_.runner_->impl_->AddToSequence(tween_.id_, tween.id_,
                                             TweenRunner::Impl::Placement::Insert, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (tween_.runner_) tween_.runner_->impl_->AddInterval(tween_.id_, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (tween_.runner_) tween_.runner_->impl_->AddCallback(tween_.id_, std::move(callback));
    return *this;
}

// --- Runner -------------------------------------------------------------------------------

TweenRunner::TweenRunner(Random& random) : impl_(std::make_unique<Impl>(random)) {}
// Defined here because unique_ptr needs the full Impl to delete it, and the public header only
// declares that type.
TweenRunner::~TweenRunner() = default;

template <class T>
Tween TweenRunner::MakeTo(std::function<void(T)> set, std::function<T()> get, T from, T to,
                          float duration) {
    TweenRecord r;
    // Without a getter the variant stays at monostate, and ReadStart then leaves `from` as given.
    if (get) r.get = std::move(get);  // the start value is read when the tween starts
    r.set = std::move(set);
    r.from = Value(from);
    r.to = Value(to);
    r.duration = Seconds(duration);
    return Tween(this, impl_->Add(std::move(r)));
}

Tween TweenRunner::To(std::function<void(float)> set, float from, float to, float duration) {
    return MakeTo<float>(std::move(set), {}, from, to, duration);
}

Tween TweenRunner::To(std::function<void(Vec3)> set, Vec3 from, Vec3 to, float duration) {
    return MakeTo<Vec3>(std::move(set), {}, from, to, duration);
}

Tween TweenRunner::To(std::function<void(Color)> set, Color from, Color to, float duration) {
    return MakeTo<Color>(std::move(set), {}, from, to, duration);
}

Tween TweenRunner::To(std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
    // The 0 only fills the parameter: ReadStart replaces it with the getter's value when the tween
    // starts.
    return MakeTo<float>(std::move(set), std::move(get), 0.0f, to, duration);
}

Tween TweenRunner::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                      float duration) {
    return MakeTo<Vec3>(std::move(set), std::move(get), Vec3{}, to, duration);
}

Tween TweenRunner::To(std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration) {
    return MakeTo<Color>(std::move(set), std::move(get), Color{}, to, duration);
}

Tween TweenRunner::Punch(std::function<void(Vec3)> set, Vec3 origin, const PunchParams& params) {
    TweenRecord r;
    r.kind = TweenKind::Punch;
    r.ease = Ease::Linear;
    r.set = std::move(set);
    // Complete applies `from` to a punch, which puts the value back exactly on the origin at the
    // end.
    r.from = r.to = FromVec3(origin);
    r.duration = Seconds(params.duration);
    r.motion = {params.punch, params.vibrato, params.elasticity, params.snapping};
    return Tween(this, impl_->Add(std::move(r)));
}

Tween TweenRunner::Shake(std::function<void(Vec3)> set, Vec3 origin, const ShakeParams& params) {
    TweenRecord r;
    r.kind = TweenKind::Shake;
    r.ease = Ease::Linear;
    r.set = std::move(set);
    r.from = r.to = FromVec3(origin);
    r.duration = Seconds(params.duration);
    r.extra = std::make_unique<TweenExtra>();
    // The turning points are made once and stored, so later steps only look up a position on a
    // fixed path and need no new random numbers.
    r.extra->shakePath = MakeShakePath(impl_->random, params);
    r.motion.snapping = params.snapping;
    return Tween(this, impl_->Add(std::move(r)));
}

Sequence TweenRunner::NewSequence() {
    TweenRecord r;
    r.kind = TweenKind::Sequence;
    r.ease = Ease::Linear;
    // A sequence must own its TweenExtra from the start: Span, MarkDead and the item walks read it
    // unconditionally. If left empty, its length is 0 and it completes as soon as a step starts
    // it.
    r.extra = std::make_unique<TweenExtra>();
    return Sequence(Tween(this, impl_->Add(std::move(r))));
}

void TweenRunner::Step(float dt) {
    impl_->Step(dt);
}
void TweenRunner::KillAll() {
    impl_->KillAll();
}
size_t TweenRunner::ActiveCount() const {
    return impl_->live;
}
size_t TweenRunner::DecorationCount() const {
    return impl_->liveDecorations;
}

}  // namespace engine
