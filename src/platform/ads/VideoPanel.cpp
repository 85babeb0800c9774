/*
 * Draws the rewarded video's panel and tells which part a point falls on. The parts are rectangles
 * in phone units, converted to pixels by ToArea; drawing, hit-testing and the two rectangle
 * getters share them, so moving one here moves it everywhere. The video's phase picks the
 * countdown text, the button's colours and the caption. A tap is only reported, and acting on it
 * is left to the caller.
 */
#include "platform/ads/VideoPanel.h"

#include <string>

#include "platform/ads/PhoneLayout.h"

namespace ads {

namespace {

// Layout units of the 1080 × 2340 phone screen.
constexpr engine::Rect kWhole{0, 0, kLayoutWidth, kLayoutHeight};
constexpr engine::Rect kTag{48, 72, 128, 64};
constexpr engine::Rect kCountdown{600, 60, 236, 88};
constexpr engine::Rect kClose{856, 60, 176, 88};
// The sides must keep the 36 to 60 ratio of the clip's grid for the grains to stay square.
constexpr engine::Rect kClip{90, 300, 900, 1500};  // 36 × 60 grains of 25 units
constexpr engine::Rect kProgress{90, 1830, 900, 18};
constexpr float kTitleY = 190;
constexpr float kCaptionY = 1900;
constexpr float kTextSize = 44;

constexpr engine::Color kBackground{0.04f, 0.04f, 0.06f, 1};
constexpr engine::Color kBox{0.22f, 0.22f, 0.27f, 1};
constexpr engine::Color kCloseReady{0.95f, 0.72f, 0.20f, 1};
constexpr engine::Color kTrack{0.18f, 0.18f, 0.22f, 1};
constexpr engine::Color kFill{0.95f, 0.72f, 0.20f, 1};
constexpr engine::Color kText{0.92f, 0.92f, 0.95f, 1};
constexpr engine::Color kDark{0.08f, 0.08f, 0.10f, 1};

void Label(engine::Renderer& r, engine::Rect box, const std::string& text, float size,
           engine::Color colour) {
    // Half the spare height goes above the text: a size of 44 in a box 64 high starts 10 below its
    // top.
    r.DrawText(text, {box.x + box.w / 2, box.y + (box.h - size) / 2}, size, colour,
               engine::TextAlign::Center);
}

std::string Caption(const RewardedVideo& video) {
    if (video.phase() == RewardedVideo::Phase::Playing) return "看完可获得奖励，提前关闭则没有奖励";
    // After the end, rewarded() differs by the reward order in the settings: true if the reward
    // came before the close, false if closing will bring it.
    return video.rewarded() ? "奖励已获得，点击关闭" : "已看完，关闭后发放奖励";
}

}  // namespace

engine::Rect VideoCloseButtonRect(engine::Rect area) {
    return ToArea(kClose, area);
}
engine::Rect VideoClipRect(engine::Rect area) {
    return ToArea(kClip, area);
}

void DrawVideoPanel(engine::Renderer& r, engine::Rect area, RewardedVideo& video) {
    const float scale = AreaScale(area);
    const float text = kTextSize * scale;
    const bool finished = video.phase() == RewardedVideo::Phase::Finished;

    const engine::Rect tag = ToArea(kTag, area);
    const engine::Rect countdown = ToArea(kCountdown, area);
    const engine::Rect close = ToArea(kClose, area);
    const engine::Rect track = ToArea(kProgress, area);
    // A video of no length shows a full bar instead of dividing by zero. The clamp is needed
    // because elapsed time can run past the length on the last advance.
    const float progress =
        video.length() > 0 ? engine::Clamp01(video.elapsed() / video.length()) : 1.0f;
    // Listed from back to front. The fill starts at the track's left edge and grows with progress:
    // a quarter of the way through, it covers 225 of the 900 units.
    const engine::ColoredRect boxes[] = {
        {ToArea(kWhole, area), kBackground},
        {tag, kBox},
        {countdown, kBox},
        {close, finished ? kCloseReady : kBox},
        {track, kTrack},
        {{track.x, track.y, track.w * progress, track.h}, kFill},
    };
    r.FillRects(boxes);
    video.clip().Draw(r, ToArea(kClip, area));

    Label(r, tag, "广告", text, kText);
    Label(r, countdown, finished ? "已看完" : std::to_string(video.SecondsLeft()) + " 秒", text,
          kText);
    Label(r, close, "关闭", text, finished ? kDark : kText);
    r.DrawText("落沙小剧场", {area.x + area.w / 2, area.y + kTitleY * scale}, 56 * scale, kText,
               engine::TextAlign::Center);
    r.DrawText(Caption(video), {area.x + area.w / 2, area.y + kCaptionY * scale}, text, kText,
               engine::TextAlign::Center);
}

PanelTarget HitVideoPanel(engine::Vec2 point, engine::Rect area) {
    // The button ends at 148 units down and the clip starts at 300, so the order of these two
    // tests does not matter.
    if (Contains(ToArea(kClose, area), point)) return PanelTarget::CloseButton;
    if (Contains(ToArea(kClip, area), point)) return PanelTarget::Clip;
    return PanelTarget::None;
}

}  // namespace ads
