/*
 * Shows the points of a score event as a pop-up text. Awake subscribes PlayNumAni, which sets the
 * position and text and starts the animator; OnDestroy takes the same subscription back. Update
 * advances the animator each frame and, while isCounting is set, rewrites the text with a climbing
 * number.
 */
#include "services/ScoreTips.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/NotificationCenter.h"

namespace {

std::string PlusText(int32_t n) {
    std::string s(1, '+');
    s.append(std::to_string(n));
    return s;
}

}  // namespace

ScoreTips::ScoreTips() {
    // The pop-up floats away once it has been read.
    animator.holdTime = 0.8f;
}

void ScoreTips::Awake() {
    NotificationCenter::Get().AddEventListener(
        ENotificationMsgType::EScoreAdd, NotificationListener::Of<&ScoreTips::PlayNumAni>(this));
}

void ScoreTips::OnDestroy() {
    NotificationCenter::Get().RemoveEventListener(
        ENotificationMsgType::EScoreAdd, NotificationListener::Of<&ScoreTips::PlayNumAni>(this));
}

engine::Vec3 ScoreTips::ScreenToCanvas(engine::Vec3 screen) const {
    if (!canvas) return {screen.x, screen.y, 0};
    const engine::Camera& cam = scene().camera();
    // At least 1, so a zero screen size cannot cause a division by zero. With a width of 1080 and
    // a canvas 720 wide, x = 270 becomes (0.25 - 0.5) * 720 = -180.
    const float w = static_cast<float>(std::max(cam.screenWidth, 1));
    const float h = static_cast<float>(std::max(cam.screenHeight, 1));
    return {(screen.x / w - 0.5f) * canvas->x, (screen.y / h - 0.5f) * canvas->y, 0};
}

void ScoreTips::PlayNumAni(const Notification& n) {
    // A null or differently typed param gives null here, and the event is ignored.
    const auto* score = dynamic_cast<const EventScore*>(n.param);
    if (!score) return;
    targetNumber = score->score;
    // A count-up is ready to run from here, but the pop-up shows its number at once.
    processTime = 0.6f;
    currentNumber = 0;
    startTime = engine::Time::time;
    position = ScreenToCanvas(score->screenPos);
    text = PlusText(targetNumber);
    animator.Play(text);
}

void ScoreTips::Update() {
    animator.Update(engine::Time::deltaTime);
    if (!isCounting) return;
    // deal flips on each counting frame, so the number is rewritten on every second one.
    const bool act = deal;
    deal = !deal;
    if (!act) return;
    const double elapsed = engine::Time::time - startTime;
    if (elapsed >= processTime) {
        currentNumber = targetNumber;
        isCounting = false;
    } else {
        const double t = std::clamp(elapsed / processTime, 0.0, 1.0);
        // Rounded up: halfway to 25 shows 13.
        currentNumber = static_cast<int32_t>(std::ceil(t * targetNumber));
    }
    text = PlusText(currentNumber);
}
