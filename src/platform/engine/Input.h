// The touches of the current frame. Desktop feeds the mouse as finger 0, headless runs
// inject touches; either way they become visible at the input step of the next frame.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, y counted up from the bottom edge
};

class Input {
public:
    void Inject(const Touch& touch) { pending_.push_back(touch); }
    // Frame step: the injected touches become this frame's touches.
    void Gather() {
        touches_.swap(pending_);
        pending_.clear();
    }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

private:
    std::vector<Touch> touches_;
    std::vector<Touch> pending_;
};

}  // namespace engine
