/*
 * Stores the tweens of a runner, steps them and plays sequences. Step walks records_ and advances
 * the tweens without a parent; a sequence advances its own children through the same Advance. A
 * tween that reaches its end goes through Complete, which sets the last value, marks it dead and
 * then calls back. Game code may re-enter at any setter, getter or callback, so while busy_ is
 * above 0 new tweens wait in pending_ and dead ones keep their place. Settle takes in the waiting
 * ones when the outermost Busy ends, and Compact then removes the dead at the end of the outermost
 * Step.
 */
#include "platform/engine/TweenRunnerImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/TweenMotion.h"

namespace engine {
namespace {

Vec3 ToVec3(const TweenValue& v) {
    return {v.r, v.g, v.b};
}
TweenValue FromVec3(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
Vec3 Snap(Vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// How long a tween takes from its placement in a sequence to its end.
double Span(const TweenRecord& r) {
    // A sequence record keeps its own `duration` at 0; its length is in extra and grows as items
    // are added.
    const double body = r.kind == TweenKind::Sequence ? r.extra->length : r.duration;
    return r.delay + body;
}

}  // namespace

uint64_t TweenRunner::Impl::Add(TweenRecord record) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    record.slot = slot;
    // The generation fills the high half and the slot the low half: generation 1 in slot 3 gives
    // 4294967299. Generations are never 0, so no id is 0, which leaves 0 free to mean no parent or
    // a callback item.
    record.id = (uint64_t{s.generation} << 32) | slot;
    const uint64_t id = record.id;
    // Appending to records_ during a step could reallocate it under the references that Step and
    // its callees hold.
    s.pending = busy_ > 0;
    if (s.pending) {
        s.index = static_cast<uint32_t>(pending_.size());
        pending_.push_back(std::move(record));
    } else {
        s.index = static_cast<uint32_t>(records_.size());
        records_.push_back(std::move(record));
    }
    ++live;
    return id;
}

TweenRecord* TweenRunner::Impl::Find(uint64_t id) {
    const auto slot = static_cast<uint32_t>(id);
    const auto generation = static_cast<uint32_t>(id >> 32);
    // A freed slot has moved on to a new generation, so an old id fails here even when the slot is
    // in use again.
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    const Slot& s = slots_[slot];
    TweenRecord& r = s.pending ? pending_[s.index] : records_[s.index];
    return r.dead ? nullptr : &r;
}

void TweenRunner::Impl::Step(float dt) {
    const double seconds = dt > 0 ? dt : 0.0;
    {
        Busy busy(*this);
        // records_ cannot grow or move while busy, so the references stay valid.
        for (TweenRecord& r : records_)
            if (!r.dead && r.parent == 0) Advance(r, seconds);
    }
    // A Step called from a callback leaves the removal to the outer one, which is still walking
    // records_.
    if (busy_ == 0) Compact();
}

void TweenRunner::Impl::Kill(uint64_t id, bool complete) {
    TweenRecord* r = Find(id);
    if (!r) return;
    if (!complete) {
        // The record only gets its mark here, and its completion callback does not run. Its slot
        // is released by a later Compact.
        MarkDead(*r);
        return;
    }
    Busy busy(*this);
    Complete(*r);
}

void TweenRunner::Impl::KillAll() {
    if (busy_ > 0) {
        // The caller further up still holds references into these containers, so the records are
        // marked and stay where they are.
        for (TweenRecord& r : records_) MarkDead(r);
        for (TweenRecord& r : pending_) MarkDead(r);
        return;
    }
    // Moved out first, so that whatever the dropped callbacks hold may die calling back in.
    std::vector<TweenRecord> old = std::move(records_);
    records_.clear();
    for (const TweenRecord& r : old) FreeSlot(r.slot);
    for (const TweenRecord& r : pending_) FreeSlot(r.slot);
    std::deque<TweenRecord> oldPending = std::move(pending_);
    pending_.clear();
    live = 0;
    liveDecorations = 0;
    deadCount_ = 0;
}

void TweenRunner::Impl::Advance(TweenRecord& r, double dt) {
    r.position += dt;
    // Time since the delay ran out: with delay 0.5, duration 0.5 and position 0.75 it is 0.25,
    // which makes progress 0.5.
    const double time = r.position - r.delay;
    if (time < 0) return;
    if (!r.started) {
        r.started = true;
        ReadStart(r);
        // The getter is game code and may have killed this very tween.
        if (r.dead) return;
    }
    if (r.kind == TweenKind::Sequence) {
        AdvanceSequence(r, time);
        return;
    }
    // A zero duration counts as finished, which also avoids dividing by zero.
    const float progress = r.duration > 0 ? static_cast<float>(time / r.duration) : 1.0f;
    if (progress >= 1) {
        Complete(r);
        return;
    }
    Apply(r, ValueAt(r, progress));
}

// Drives the sequence's items to `time` on its timeline, in start order.
void TweenRunner::Impl::AdvanceSequence(TweenRecord& seq, double time) {
    // A started sequence takes no new items, so the item vector stays put.
    for (SequenceItem& item : seq.extra->items) {
        if (item.start > time) break;
        if (item.done) continue;
        if (item.tween == 0) {
            // Marked before the call, so that a callback which completes this sequence does not
            // fire the same item again.
            item.done = true;
            const auto callback = std::move(item.callback);
            if (callback) callback();
        } else if (TweenRecord* child = Find(item.tween)) {
            // Brings the child to the sequence's clock: at time 1.5, an item starting at 1.0 whose
            // child stands at 0.25 gets 0.25 more. A child that begins in mid-frame thus gets only
            // the part of the frame after its start.
            const double dt = time - item.start - child->position;
            // A child whose start falls exactly on `time` has dt 0 but must still read its start
            // value and show its first look.
            if (dt > 0 || !child->started) Advance(*child, std::max(0.0, dt));
        } else {
            item.done = true;
        }
        if (seq.dead) return;
    }
    // The length can lie beyond the last item, as after a closing interval, so the sequence waits
    // for it even with all items done.
    if (time >= seq.extra->length) Complete(seq);
}

void TweenRunner::Impl::Complete(TweenRecord& r) {
    if (r.dead) return;
    if (r.kind == TweenKind::Sequence)
        CompleteItems(r);
    else
        Apply(r, r.kind == TweenKind::Value ? r.to : r.from);
    if (r.dead) return;  // game code ended it on the way
    // Dead before the callback runs, so the callback sees the tween as ended and cannot complete
    // it twice.
    MarkDead(r);
    const auto callback = std::move(r.onComplete);
    if (callback) callback();
}

// Plays what is left of a sequence to its end: callbacks fire, tweens jump to their ends.
void TweenRunner::Impl::CompleteItems(TweenRecord& seq) {
    seq.started = true;  // no items may join while we walk them
    for (SequenceItem& item : seq.extra->items) {
        if (item.done) continue;
        item.done = true;
        if (item.tween == 0) {
            const auto callback = std::move(item.callback);
            if (callback) callback();
        } else if (TweenRecord* child = Find(item.tween)) {
            // Goes through Complete so that the child's own callback fires, and a nested sequence
            // plays out its items in turn.
            Complete(*child);
        }
        if (seq.dead) return;
    }
}

void TweenRunner::Impl::MarkDead(TweenRecord& r) {
    if (r.dead) return;
    r.dead = true;
    --live;
    if (r.decoration) --liveDecorations;
    ++deadCount_;
    // Children have a parent and are not stepped on their own, so they must end with their
    // sequence or they would stay live for good.
    if (r.kind != TweenKind::Sequence) return;
    for (const SequenceItem& item : r.extra->items)
        if (TweenRecord* child = item.tween ? Find(item.tween) : nullptr) MarkDead(*child);
}

void TweenRunner::Impl::ReadStart(TweenRecord& r) {
    // get_if gives null unless the variant holds this type, and the second test skips an empty
    // function.
    if (const auto* get = std::get_if<std::function<float()>>(&r.get); get && *get)
        r.from = {(*get)(), 0, 0, 0};
    else if (const auto* getVec = std::get_if<std::function<Vec3()>>(&r.get); getVec && *getVec)
        r.from = FromVec3((*getVec)());
    else if (const auto* getColor = std::get_if<std::function<Color()>>(&r.get);
             getColor && *getColor)
        r.from = (*getColor)();
}

void TweenRunner::Impl::Apply(TweenRecord& r, const TweenValue& v) {
    if (const auto* set = std::get_if<std::function<void(float)>>(&r.set); set && *set)
        (*set)(v.r);
    else if (const auto* setVec = std::get_if<std::function<void(Vec3)>>(&r.set); setVec && *setVec)
        (*setVec)(ToVec3(v));
    else if (const auto* setColor = std::get_if<std::function<void(Color)>>(&r.set);
             setColor && *setColor)
        (*setColor)(v);
}

TweenValue TweenRunner::Impl::ValueAt(const TweenRecord& r, float progress) const {
    const float t = Evaluate(r.ease, progress);
    if (r.kind == TweenKind::Value) return Lerp(r.from, r.to, t);
    const MotionParams& m = r.motion;
    const Vec3 offset = r.kind == TweenKind::Punch ? PunchOffset(m.punch, m.vibrato, m.elasticity, t)
                                                   : ShakeOffset(r.extra->shakePath, t);
    const Vec3 p = ToVec3(r.from) + offset;
    // Snapping comes after the origin is added, so the final position is whole, not the offset.
    // The end value set by Complete is the plain origin, unsnapped.
    return FromVec3(m.snapping ? Snap(p) : p);
}

TweenRecord* TweenRunner::Impl::OpenSequence(uint64_t id) {
    TweenRecord* seq = Find(id);
    if (!seq || seq->kind != TweenKind::Sequence) return nullptr;
    // A parent has already counted this sequence's length in its own timeline, and a started one
    // is having its items walked.
    if (seq->started || seq->parent != 0) {
        Log::Warning("Tween: a sequence cannot change once it has started or been placed");
        return nullptr;
    }
    return seq;
}

bool TweenRunner::Impl::AddToSequence(uint64_t sequence, uint64_t child, Placement where,
                                      float at) {
    TweenRecord* seq = OpenSequence(sequence);
    if (!seq) return false;
    TweenRecord* c = Find(child);
    if (!c || c == seq || c->parent != 0 || c->started || c->position > 0) {
        Log::Warning("Tween: only a new tween that is in no sequence can be placed in one");
        return false;
    }
    TweenExtra& x = *seq->extra;
    // Append 0.4 s, Join 0.6 s, Append 0.2 s: the starts are 0, 0 and 0.6, and the length grows to
    // 0.4, 0.6 and 0.8. A negative insert time counts as 0.
    const double start = where == Placement::Append ? x.length
                         : where == Placement::Join ? x.lastStart
                                                    : std::max(0.0, static_cast<double>(at));
    if (where != Placement::Join) x.lastStart = start;
    x.length = std::max(x.length, start + Span(*c));
    c->parent = sequence;
    // upper_bound lands behind items with an equal start, which keeps ties in insertion order and
    // lets AdvanceSequence stop at the first later item.
    const auto pos = std::upper_bound(x.items.begin(), x.items.end(), start,
                                      [](double s, const SequenceItem& i) { return s < i.start; });
    x.items.insert(pos, SequenceItem{start, child, {}, false});
    return true;
}

bool TweenRunner::Impl::AddCallback(uint64_t sequence, std::function<void()> callback) {
    TweenRecord* seq = OpenSequence(sequence);
    if (!seq) return false;
    TweenExtra& x = *seq->extra;
    x.lastStart = x.length;
    // Nothing starts later than the current length, so the callback goes last.
    x.items.push_back(SequenceItem{x.length, 0, std::move(callback), false});
    return true;
}

bool TweenRunner::Impl::AddInterval(uint64_t sequence, float seconds) {
    TweenRecord* seq = OpenSequence(sequence);
    if (!seq) return false;
    TweenExtra& x = *seq->extra;
    // A tween joined next starts together with the pause: at length 0.8 an interval of 0.5 makes
    // the length 1.3, and the join starts at 0.8.
    x.lastStart = x.length;
    x.length += seconds > 0 ? seconds : 0;
    return true;
}

// Tweens made while busy join the step list, in the order they were made.
void TweenRunner::Impl::Settle() {
    for (TweenRecord& r : pending_) {
        if (r.dead) {
            // Ended while still waiting, so it never enters records_ and Compact will not see its
            // slot.
            FreeSlot(r.slot);
            continue;
        }
        Slot& s = slots_[r.slot];
        s.pending = false;
        s.index = static_cast<uint32_t>(records_.size());
        records_.push_back(std::move(r));
    }
    pending_.clear();
}

// Drops ended tweens, keeping the others in order (so completions keep creation order).
void TweenRunner::Impl::Compact() {
    if (deadCount_ == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].dead) {
            FreeSlot(records_[i].slot);
            continue;
        }
        if (kept != i) records_[kept] = std::move(records_[i]);
        // The slot follows its record to the new place, so handles keep working: with the middle
        // of three dead, the third moves from index 2 to 1.
        slots_[records_[kept].slot].index = static_cast<uint32_t>(kept);
        ++kept;
    }
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(kept), records_.end());
    deadCount_ = 0;
}

void TweenRunner::Impl::FreeSlot(uint32_t slot) {
    Slot& s = slots_[slot];
    if (++s.generation == 0) s.generation = 1;  // 0 never names a live tween
    freeSlots_.push_back(slot);
}

}  // namespace engine
