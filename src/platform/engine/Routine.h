// Timed routines as C++20 coroutines.
//
//   engine::Routine Blink(Sprite& s) {
//       for (;;) { s.visible = !s.visible; co_await engine::WaitForSeconds(0.5f); }
//   }
//   RoutineHandle h = runner.Start(Blink(sprite));   // runs to its first wait at once
//   runner.Stop(h);
//
// A routine resumes in the frame step that matches its wait: seconds and next frame after
// the components' Update, end of frame after rendering. Seconds and next-frame waits never
// end in the frame in which they began.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

class Routine {
public:
    enum class Wait { None, Seconds, NextFrame, EndOfFrame };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0;     // scaled time at which a seconds wait ends
        int64_t waitFrame = 0;   // frame in which the wait began

        // Routine frames come from a free list: the same routines start again and again
        // (spawn waits, clear pauses), and starting one must not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Owns and steps the running routines of one scene.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Takes the routine, runs it to its first wait and returns its handle. `owner` groups
    // routines so that StopAll(owner) ends them together (a component's routines).
    RoutineHandle Start(Routine routine, const void* owner = nullptr);
    // Ends a routine; a finished or unknown handle is ignored. A routine may stop itself.
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    // Ends and frees every routine at once; not to be called from inside a routine.
    void Clear();
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // Frame steps: routines waiting for seconds or the next frame, then end-of-frame ones.
    void ResumeTimed() { Resume(false); }
    void ResumeEndOfFrame() { Resume(true); }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        std::coroutine_handle<Routine::promise_type> h;
        bool stopped;
    };

    void Resume(bool endOfFrame);
    void Compact();
    Entry* Find(uint64_t id);

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while routines are being resumed
};

}  // namespace engine
