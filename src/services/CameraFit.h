// Sizes the game camera to the screen and moves it on game events: a small punch when a
// group lands, a shake on a clear, a zoom pulse with a shake when a bomb goes off.
//
// The camera hangs below two scene objects, `punch` and `shake`: their offsets (at rest
// zero) add to the camera's home position, so the two kinds of movement never fight.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

struct Notification;

class CameraFit : public engine::Component {
public:
    float targetAspectRatio = 0.5625f;
    engine::Vec3 punch;  // offset of the object moved by the landing punch
    engine::Vec3 shake;  // offset of the object moved by the shakes
    engine::Camera* mainCam = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sizes the camera for its current screen from the scene's size (again after a resize).
    void Fit();

    void GroupDown(const Notification& n);
    void Match(const Notification& n);
    void Boom(const Notification& n);
    void LittleBoom(const Notification& n);

    float sceneSize() const { return sceneSize_; }
    // The camera as it is between the punches, shakes and zooms: at home, at the fitted size.
    // Whatever stays put on the screen, like the well's box under the game screen's frame,
    // is drawn through it.
    engine::Camera Resting() const;

private:
    void Shake(float duration);
    void Zoom(float halfDuration);
    void Place();

    engine::Vec3 home_;
    float sceneSize_ = 0;
    float fittedSize_ = 0;  // the size Fit gave the camera, about which the zoom pulses
    engine::Tween punchTween_;
    engine::Tween shakeTween_;
    engine::Tween zoomTween_;
};
