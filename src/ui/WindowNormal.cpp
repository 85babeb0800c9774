#include "ui/WindowNormal.h"

#include "ui/UIBase.h"

namespace MainUI {

WindowNormal::WindowNormal(std::shared_ptr<UIBase> contentPane, bool showAni)
    : showOpenAni(showAni), content_(contentPane.get()) {
    SetContentPane(std::move(contentPane));
    Center(true);
}

void WindowNormal::OnInit() {
    content_->OnInit(*this);
}

void WindowNormal::OnShown() {
    content_->OnOpen();
}

void WindowNormal::OnHide() {
    // A window closed in the middle of an animation must not be opened or removed by it later.
    StopAnimation();
    SetScale(1, 1);
    SetAlpha(1);
    SetTouchable(true);
    content_->OnHide();
}

void WindowNormal::StopAnimation() {
    alphaTween_.Kill();
    scaleTween_.Kill();
    hiding_ = false;
}

std::weak_ptr<WindowNormal> WindowNormal::Self() {
    return std::static_pointer_cast<WindowNormal>(shared_from_this());
}

void WindowNormal::DoShowAnimation() {
    StopAnimation();
    SetTouchable(true);
    if (!showOpenAni) {
        SetScale(1, 1);
        SetAlpha(1);
        OnShown();
        return;
    }
    SetScale(0.5f, 0.5f);
    SetPivot(0.5f, 0.5f);  // the box stays where it is; it grows about its centre
    SetAlpha(0);
    alphaTween_ = TweenFade(1, 0.1f);
    scaleTween_ =
        TweenScale({1, 1}, 0.15f).SetEase(engine::Ease::OutBack).OnComplete([self = Self()] {
            if (const auto w = self.lock()) w->OnShown();
        });
}

void WindowNormal::DoHideAnimation() {
    if (hiding_) return;  // already on its way out
    if (!showOpenAni) {
        StopAnimation();
        HideImmediately();
        return;
    }
    StopAnimation();
    hiding_ = true;
    // A window on its way out takes no more taps: a second tap on the button that closed it
    // would run its action twice.
    SetTouchable(false);
    alphaTween_ = TweenFade(0, 0.1f).SetEase(engine::Ease::InQuad);
    scaleTween_ =
        TweenScale({0.5f, 0.5f}, 0.1f).SetEase(engine::Ease::InBack).OnComplete([self = Self()] {
            if (const auto w = self.lock()) w->HideImmediately();
        });
}

}  // namespace MainUI
