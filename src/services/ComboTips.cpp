/*
 * Reacts to clears on the bus: when the rank is its own, Match starts a scale tween and the letter
 * animation, which Update advances by the frame time. Awake and OnDestroy build equal listeners,
 * because removal goes by equality.
 */
#include "services/ComboTips.h"

#include <utility>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "services/NotificationCenter.h"

ComboTips::ComboTips(Config::ComboType rank, std::string caption)
    : type(rank), text(std::move(caption)) {}

void ComboTips::Awake() {
    NotificationCenter::Get().AddEventListener(ENotificationMsgType::EMatch,
                                               NotificationListener::Of<&ComboTips::Match>(this));
}

void ComboTips::OnDestroy() {
    NotificationCenter::Get().RemoveEventListener(
        ENotificationMsgType::EMatch, NotificationListener::Of<&ComboTips::Match>(this));
}

void ComboTips::Update() {
    animator.Update(engine::Time::deltaTime);
}

void ComboTips::Match(const Notification& n) {
    const auto* match = dynamic_cast<const EventMatch*>(n.param);
    // A null param or a record of another kind casts to null and is ignored, just like another
    // rank.
    if (!match || match->type != static_cast<int32_t>(type)) return;
    scale = 0;
    // The old sequence has to stop first, or two of them would write scale.
    flickerSequence.Kill(false);
    engine::TweenRunner& tw = scene().tweens();
    const auto get = [this] { return scale; };
    const auto set = [this](float v) { scale = v; };
    engine::Sequence seq = tw.NewSequence();
    seq.Append(tw.To(get, set, 1.0f, 0.3f));
    // In, hold and out add up to 0.3 + 1.05 + 0.3 = 1.65.
    seq.AppendInterval(1.05f);
    seq.Append(tw.To(get, set, 0.0f, 0.3f).SetEase(engine::Ease::InBack));
    flickerSequence = seq.tween();
    animator.Play(text);
}
