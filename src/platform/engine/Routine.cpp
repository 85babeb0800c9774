#include "platform/engine/Routine.h"

#include <algorithm>
#include <array>

#include "platform/engine/Time.h"

namespace engine {

namespace {

// Free frames by size class (64-byte steps); larger frames go straight to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;

struct FrameLists {
    std::array<std::vector<void*>, kClasses> lists;
    ~FrameLists() {
        for (auto& list : lists)
            for (void* p : list) ::operator delete(p);
    }
};

std::vector<void*>& FreeFrames(std::size_t sizeClass) {
    thread_local FrameLists frames;
    return frames.lists[sizeClass];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = (size + kStep - 1) / kStep;
    if (c >= kClasses) return ::operator new(size);
    std::vector<void*>& list = FreeFrames(c);
    if (list.empty()) return ::operator new(c * kStep);
    void* p = list.back();
    list.pop_back();
    return p;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t c = (size + kStep - 1) / kStep;
    if (c >= kClasses) return ::operator delete(p);
    FreeFrames(c).push_back(p);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    resumeAt = Time::time + w.seconds;
    waitFrame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    waitFrame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Wait::EndOfFrame;
    waitFrame = Time::frameCount;
    return {};
}

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
    for (Entry& e : entries_) e.h.destroy();
    entries_.clear();
}

RoutineHandle RoutineRunner::Start(Routine routine, const void* owner) {
    auto h = routine.Release();
    if (!h) return {};
    const uint64_t id = nextId_++;
    entries_.push_back({id, owner, h, false});
    ++depth_;
    h.resume();
    --depth_;
    if (h.done()) Find(id)->stopped = true;
    return {id};
}

// Stopping only marks the entry; the coroutine frame is freed by the next resume pass, so a
// routine can stop itself (or its caller) safely.
void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) e->stopped = true;
}

void RoutineRunner::StopAll(const void* owner) {
    for (Entry& e : entries_)
        if (e.owner == owner) e.stopped = true;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const Entry* e = const_cast<RoutineRunner*>(this)->Find(handle.id);
    return e && !e->stopped;
}

size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.stopped; }));
}

void RoutineRunner::Resume(bool endOfFrame) {
    ++depth_;
    // Routines started during this pass are appended behind `count` and wait for a later frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index, not reference: a resumed routine may start others and grow the vector.
        if (entries_[i].stopped) continue;
        auto h = entries_[i].h;
        Routine::promise_type& p = h.promise();
        // Timed waits never end in the frame they began; an end-of-frame wait ends in the
        // end step of the frame it began in (or the next one, when it began in that step:
        // such a routine sits before `count` and was already visited in this pass).
        const bool laterFrame = p.waitFrame < Time::frameCount;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::Seconds:
                ready = !endOfFrame && laterFrame && Time::time >= p.resumeAt;
                break;
            case Routine::Wait::NextFrame: ready = !endOfFrame && laterFrame; break;
            case Routine::Wait::EndOfFrame: ready = endOfFrame; break;
            case Routine::Wait::None: break;
        }
        if (!ready) continue;
        p.wait = Routine::Wait::None;
        h.resume();
        if (h.done()) entries_[i].stopped = true;
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    // In place and in order (the lookup relies on it), without a temporary buffer.
    size_t kept = 0;
    for (Entry& e : entries_) {
        if (e.stopped) e.h.destroy();
        else entries_[kept++] = e;
    }
    entries_.resize(kept);
}

// Entries stay sorted by id: new ones are appended with growing ids and compaction keeps
// the order.
RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

}  // namespace engine
