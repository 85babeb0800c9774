/*
 * Computes letter looks from one clock: Play resets it, Update advances it, and Letter derives
 * scale, alpha and lift from it without storing anything per letter.
 */
#include "platform/engine/TextAnimator.h"

#include <algorithm>

#include "platform/engine/Ease.h"

namespace engine {

void TextAnimator::Play(int letters) {
    letters_ = std::max(letters, 0);
    time_ = 0;
    playing_ = true;
    played_ = true;
}

int TextAnimator::CountLetters(std::string_view utf8) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

float TextAnimator::EntranceEnd() const {
    return static_cast<float>(std::max(letters_ - 1, 0)) * letterDelay + letterDuration;
}

void TextAnimator::Update(float dt) {
    if (!playing_) return;
    time_ += dt;
    if (holdTime >= 0 && time_ >= EntranceEnd() + holdTime + exitDuration) playing_ = false;
}

GlyphLook TextAnimator::Letter(int index) const {
    if (!played_) return {};
    GlyphLook look;
    const float start = static_cast<float>(index) * letterDelay;
    // With the default timings letter 2 starts at 0.09 s, so at 0.215 s it is halfway in, t = 0.5.
    const float t = std::clamp((time_ - start) / letterDuration, 0.0f, 1.0f);
    look.scale = Evaluate(Ease::OutBack, t);
    look.alpha = Evaluate(Ease::OutQuad, t);
    look.lift = -0.35f * (1 - Evaluate(Ease::OutQuad, t));
    if (holdTime >= 0) {
        const float exitStart = EntranceEnd() + holdTime;
        const float e = std::clamp((time_ - exitStart) / exitDuration, 0.0f, 1.0f);
        look.alpha *= 1 - e;
        look.lift += 0.6f * Evaluate(Ease::OutQuad, e);
        // With a hold time set, Stop also hides the text at once.
        if (!playing_) look.alpha = 0;
    }
    return look;
}

}  // namespace engine
