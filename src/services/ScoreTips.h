// The points of a clear as "+n", popping up where the cleared region began.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TextAnimator.h"

struct Notification;

class ScoreTips : public engine::Component {
public:
    // The UI canvas this text lives in: its size in canvas units, covering the screen with
    // its centre as origin (y up). None: the text is placed in screen pixels.
    std::optional<engine::Vec2> canvas;

    int32_t targetNumber = 100;
    float processTime = 0.3f;
    double startTime = 0;
    int32_t currentNumber = 0;
    bool isCounting = false;
    bool deal = true;

    std::string text;
    engine::Vec3 position;  // in the canvas (or screen pixels without one)
    engine::TextAnimator animator;

    ScoreTips();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void PlayNumAni(const Notification& n);

private:
    engine::Vec3 ScreenToCanvas(engine::Vec3 screen) const;
};
