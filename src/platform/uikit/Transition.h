// A keyframed animation of a component's elements: each item moves one property of one
// element (position, scale, alpha, rotation, colour) from a value to another over a time, or
// sets it (visibility always) at a moment. Items run on the engine's tween runner, so they
// follow the game's scaled time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace uikit {

class Component;
class Object;

enum class TransitionProperty { XY, Scale, Alpha, Rotation, Color, Visible };

struct TransitionItem {
    std::weak_ptr<Object> target;
    TransitionProperty property = TransitionProperty::XY;
    float time = 0;      // seconds from the start
    float duration = 0;  // 0: `to` is set at `time`
    // Four numbers: x, y (XY, Scale); the value (Alpha, Rotation, Visible as 0 or 1); r, g, b,
    // a (Color). No `from`: the value moves on from where it is.
    std::optional<engine::Color> from;
    engine::Color to;
    engine::Ease ease = engine::Ease::OutQuad;
};

class Transition {
public:
    Transition(Component& owner, std::string name);
    ~Transition();

    const std::string& name() const { return name_; }
    Component& owner() const { return owner_; }
    // Plays whenever the owner comes onto the screen.
    bool autoPlay = false;
    // Plays again this many times after the first; -1: until stopped.
    int repeat = 0;
    // Moves for the look only: its tweens are decorations (a screen where only decorations
    // move is drawn at a lower frame rate).
    bool decoration = false;

    // Before the first Play (the tweens of a run point at the items).
    void AddItem(TransitionItem item) { items_.push_back(std::move(item)); }
    const std::vector<TransitionItem>& items() const { return items_; }

    // Starts from the beginning (stopping a run in progress). `times` 0: 1 + `repeat`;
    // -1: until stopped. `onComplete` runs once after the last time.
    void Play(std::function<void()> onComplete = {}, int times = 0, float delay = 0);
    // Ends a run: with `setToComplete` every item jumps to its end value; with
    // `processCallback` the completion runs.
    void Stop(bool setToComplete = true, bool processCallback = false);
    bool playing() const { return playing_; }

    void OnStageChanged(bool onStage);

private:
    void RunOnce(float delay);
    void ItemDone(uint64_t run);

    Component& owner_;
    std::string name_;
    std::vector<TransitionItem> items_;
    std::vector<engine::Tween> tweens_;
    std::function<void()> onComplete_;
    bool playing_ = false;
    int timesLeft_ = 0;  // -1: endless
    size_t pending_ = 0;
    uint64_t run_ = 0;  // completions of an older run are ignored
};

}  // namespace uikit
