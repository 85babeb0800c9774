#include "services/CameraFit.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "services/NotificationCenter.h"

namespace {

using E = ENotificationMsgType;
constexpr float kMaxAspect = 0.5625f;  // screens wider than 9:16 are treated as 9:16

}  // namespace

void CameraFit::Awake() {
    NotificationCenter& bus = NotificationCenter::Get();
    bus.AddEventListener(E::EGroupDone, NotificationListener::Of<&CameraFit::GroupDown>(this));
    bus.AddEventListener(E::EMatch, NotificationListener::Of<&CameraFit::Match>(this));
    bus.AddEventListener(E::EBoom, NotificationListener::Of<&CameraFit::Boom>(this));
    bus.AddEventListener(E::ELittleBoom, NotificationListener::Of<&CameraFit::LittleBoom>(this));
}

void CameraFit::OnDestroy() {
    NotificationCenter& bus = NotificationCenter::Get();
    bus.RemoveEventListener(E::EGroupDone, NotificationListener::Of<&CameraFit::GroupDown>(this));
    bus.RemoveEventListener(E::EMatch, NotificationListener::Of<&CameraFit::Match>(this));
    bus.RemoveEventListener(E::EBoom, NotificationListener::Of<&CameraFit::Boom>(this));
    bus.RemoveEventListener(E::ELittleBoom, NotificationListener::Of<&CameraFit::LittleBoom>(this));
}

void CameraFit::Start() {
    targetAspectRatio = 0.46126762f;
    mainCam = &scene().camera();
    home_ = mainCam->position;
    sceneSize_ = mainCam->orthographicSize;
    Fit();
}

void CameraFit::Fit() {
    if (!mainCam) return;
    zoomTween_.Kill();
    fittedSize_ = sceneSize_ * targetAspectRatio / std::min(mainCam->aspect(), kMaxAspect);
    mainCam->orthographicSize = fittedSize_;
}

engine::Camera CameraFit::Resting() const {
    if (!mainCam) return {};
    engine::Camera cam = *mainCam;
    cam.position = home_;
    cam.orthographicSize = fittedSize_;
    return cam;
}

void CameraFit::Place() {
    if (mainCam) mainCam->position = home_ + punch + shake;
}

void CameraFit::GroupDown(const Notification&) {
    if (!mainCam) return;
    // A new punch replaces a running one and swings about the rest position, so the
    // camera always comes back home.
    punchTween_.Kill();
    punch = {};
    engine::PunchParams p;
    p.duration = 0.12f;
    p.punch = {0, 4, 0};
    p.vibrato = 10;
    p.elasticity = 1;
    punchTween_ = scene().tweens().Punch(
        [this](engine::Vec3 v) {
            punch = v;
            Place();
        },
        {}, p);
}

void CameraFit::Shake(float duration) {
    shakeTween_.Kill();
    shake = {};
    engine::ShakeParams p;
    p.duration = duration;
    p.strength = {0.8f, 0.8f, 0};
    p.vibrato = 20;
    p.randomness = 90;
    p.snapping = true;
    p.fadeOut = false;
    shakeTween_ = scene().tweens().Shake(
        [this](engine::Vec3 v) {
            shake = v;
            Place();
        },
        {}, p);
}

// From the size at this moment down to 95 % of the fitted size and back to it, elastically.
// A pulse that interrupts another one goes on from where that one was, and the camera still
// comes back to its fitted size, not to a size in the middle of the first pulse.
void CameraFit::Zoom(float halfDuration) {
    zoomTween_.Kill();
    const float s = fittedSize_;
    engine::TweenRunner& tw = scene().tweens();
    const auto get = [this] { return mainCam->orthographicSize; };
    const auto set = [this](float v) { mainCam->orthographicSize = v; };
    engine::Sequence seq = tw.NewSequence();
    seq.Append(tw.To(get, set, 0.95f * s, halfDuration));
    seq.Append(tw.To(get, set, s, halfDuration).SetEase(engine::Ease::OutElastic));
    zoomTween_ = seq.tween();
}

void CameraFit::Match(const Notification&) {
    if (mainCam) Shake(0.8f);
}

void CameraFit::Boom(const Notification&) {
    if (!mainCam) return;
    Zoom(0.3f);
    Shake(0.8f);
}

void CameraFit::LittleBoom(const Notification&) {
    if (!mainCam) return;
    Zoom(0.1f);
    Shake(0.3f);
}
