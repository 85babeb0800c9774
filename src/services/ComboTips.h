// The caption of one combo rank ("Good" to "Master"): on a clear of its rank it pops up,
// stays a moment and shrinks away, its letters entering one after another. The scene
// holds one per rank.
#pragma once

#include <string>

#include "game/Config.h"
#include "platform/engine/Component.h"
#include "platform/engine/TextAnimator.h"
#include "platform/engine/Tween.h"

struct Notification;

class ComboTips : public engine::Component {
public:
    ComboTips(Config::ComboType rank, std::string caption);

    Config::ComboType type;
    engine::Tween flickerSequence;  // the running animation, or an ended handle
    std::string text;
    float scale = 0;  // hidden until its first clear
    engine::TextAnimator animator;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Match(const Notification& n);
    bool shown() const { return scale > 0; }
};
