/*
 * Places, draws and hit-tests the banner strip. Sizes start in phone units and become output
 * pixels in BannerRect; the close button is then placed inside that result. Drawing and
 * hit-testing both go through these two functions, so for the same area a tap lands on what was
 * drawn.
 */
#include "platform/ads/BannerView.h"

#include <algorithm>
#include <array>

#include "platform/ads/PhoneLayout.h"

namespace ads {

namespace {

constexpr float kCloseSize = 44;  // units
constexpr float kPad = 12;
constexpr std::array<engine::Color, 3> kCreatives{{
    {0.16f, 0.14f, 0.24f, 1},
    {0.12f, 0.20f, 0.22f, 1},
    {0.22f, 0.15f, 0.14f, 1},
}};
constexpr engine::Color kCloseBox{0, 0, 0, 0.55f};
constexpr engine::Color kText{0.95f, 0.95f, 0.97f, 1};

}  // namespace

engine::Rect BannerRect(const Banner& banner, engine::Rect area) {
    // Both sides are held to at least one unit and at most the phone screen: a requested width of
    // 0 becomes 1, and 2000 becomes 1080.
    const float w = std::clamp(static_cast<float>(banner.request().width), 1.0f, kLayoutWidth);
    const float h = std::clamp(static_cast<float>(banner.request().height), 1.0f, kLayoutHeight);
    const float y = banner.position() == BannerPosition::Top ? 0 : kLayoutHeight - h;
    return ToArea({(kLayoutWidth - w) / 2, y, w, h}, area);
}

engine::Rect BannerCloseButtonRect(const Banner& banner, engine::Rect area) {
    const engine::Rect b = BannerRect(banner, area);
    // One scale serves both sides, so the button stays square in an area of any shape: 44 units in
    // an area 540 pixels wide make 22.
    const float size = kCloseSize * AreaScale(area);
    return {b.x + b.w - size, b.y, size, size};
}

void DrawBanner(engine::Renderer& r, engine::Rect area, Banner& banner) {
    const float scale = AreaScale(area);
    const engine::Rect b = BannerRect(banner, area);
    const engine::Rect close = BannerCloseButtonRect(banner, area);
    const engine::Color back =
        kCreatives[static_cast<size_t>(banner.creative()) % kCreatives.size()];
    const engine::ColoredRect boxes[] = {{b, back}, {close, kCloseBox}};
    r.FillRects(boxes);
    const float pad = kPad * scale;
    const float clipSide = b.h - 2 * pad;
    banner.clip().Draw(r, {b.x + pad, b.y + pad, clipSide, clipSide},
                       0.04f * static_cast<float>(banner.creative() % 3));

    const float text = 40 * scale;
    r.DrawText("广告", {b.x + clipSide + 2 * pad, b.y + pad}, 28 * scale, kText);
    r.DrawText("落沙小剧场 · 轻松一刻",
               {b.x + clipSide + 2 * pad, b.y + (b.h - text) / 2 + 8 * scale}, text, kText);
    r.DrawText("×", {close.x + close.w / 2, close.y}, close.h, kText, engine::TextAlign::Center);
}

BannerTarget HitBanner(engine::Vec2 point, engine::Rect area, const Banner& banner) {
    // The button lies inside the body, so it must be tested first or its taps would count as the
    // body's.
    if (Contains(BannerCloseButtonRect(banner, area), point)) return BannerTarget::CloseButton;
    if (Contains(BannerRect(banner, area), point)) return BannerTarget::Body;
    return BannerTarget::None;
}

}  // namespace ads
