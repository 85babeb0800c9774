// Storage and stepping of the tweens of one runner (private to the engine).
//
// Tweens live in one vector that the step walks front to back. Handles are ids naming a slot
// and its generation, so a handle of an ended tween simply finds nothing. While game code runs
// from inside the runner (setters, callbacks) the vector never moves: new tweens wait in a
// side deque and ended ones are only marked; both are settled once the outermost call returns.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/engine/Tween.h"

namespace engine {

// Four floats hold every tweened value: a float uses r, a vector r, g, b, a colour all four.
using TweenValue = Color;

enum class TweenKind : uint8_t { Value, Punch, Shake, Sequence };

struct SequenceItem {
    double start = 0;
    uint64_t tween = 0;              // 0: a callback item
    std::function<void()> callback;  // moved out when it fires
    bool done = false;
};

// The parts only punch, shake and sequence records need, kept off the common record.
// How a punch moves, and whether a punch or a shake snaps to whole units: kept in the record
// itself, so that the punch a landing starts asks the heap for nothing.
struct MotionParams {
    Vec3 punch;
    int vibrato = 10;
    float elasticity = 1;
    bool snapping = false;
};

struct TweenExtra {
    std::vector<Vec3> shakePath;
    std::vector<SequenceItem> items;  // sorted by start, ties in insertion order
    double length = 0;                // seconds from the sequence's start to its last item's end
    double lastStart = 0;             // where a joined tween starts
};

struct TweenRecord {
    using Setter = std::variant<std::function<void(float)>, std::function<void(Vec3)>,
                                std::function<void(Color)>>;
    using Getter = std::variant<std::monostate, std::function<float()>, std::function<Vec3()>,
                                std::function<Color()>>;

    uint64_t id = 0;
    uint64_t parent = 0;  // the sequence playing this tween; 0 when it steps on its own
    uint32_t slot = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::OutQuad;
    bool started = false;  // its delay has passed (and the getter was read)
    bool dead = false;
    bool decoration = false;
    float delay = 0;
    float duration = 0;   // a sequence: the length of its timeline
    double position = 0;  // seconds since it began, delay included
    TweenValue from, to;  // punch and shake: from is the origin
    Setter set;
    Getter get;
    std::function<void()> onComplete;
    MotionParams motion;                 // punch and shake
    std::unique_ptr<TweenExtra> extra;  // shake and sequence
};

struct TweenRunner::Impl {
    explicit Impl(Random& r) : random(r) {}

    uint64_t Add(TweenRecord record);
    // The live record of a handle id, null when it ended.
    TweenRecord* Find(uint64_t id);

    void Step(float dt);
    void Kill(uint64_t id, bool complete);
    void KillAll();

    enum class Placement { Append, Join, Insert };
    bool AddToSequence(uint64_t sequence, uint64_t child, Placement where, float at = 0);
    bool AddCallback(uint64_t sequence, std::function<void()> callback);
    bool AddInterval(uint64_t sequence, float seconds);

    Random& random;
    size_t live = 0;
    size_t liveDecorations = 0;  // of `live`, those marked as decorations

private:
    struct Slot {
        uint32_t generation = 1;
        uint32_t index = 0;
        bool pending = false;
    };
    // Marks the runner busy while game code may run from inside it.
    class Busy {
    public:
        explicit Busy(Impl& impl) : impl_(impl) { ++impl_.busy_; }
        ~Busy() {
            if (--impl_.busy_ == 0) impl_.Settle();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Impl& impl_;
    };

    void Advance(TweenRecord& r, double dt);
    void AdvanceSequence(TweenRecord& seq, double time);
    void Complete(TweenRecord& r);
    void CompleteItems(TweenRecord& seq);
    void MarkDead(TweenRecord& r);
    void ReadStart(TweenRecord& r);
    void Apply(TweenRecord& r, const TweenValue& v);
    TweenValue ValueAt(const TweenRecord& r, float progress) const;
    TweenRecord* OpenSequence(uint64_t id);
    void Settle();
    void Compact();
    void FreeSlot(uint32_t slot);

    std::vector<TweenRecord> records_;
    std::deque<TweenRecord> pending_;  // made while busy; joins records_ when settled
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t deadCount_ = 0;
    int busy_ = 0;
};

}  // namespace engine
