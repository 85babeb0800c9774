// The banner strip along the bottom of the phone area: a small sand clip on the left, the
// ad tag, a line of text and a close button in the top-right corner.
#pragma once

#include "platform/ads/Banner.h"
#include "platform/engine/Renderer.h"

namespace ads {

enum class BannerTarget { None, CloseButton, Body };

// Where the banner sits (output pixels): its request's size in phone units, centred
// across, at the bottom or top of the area.
engine::Rect BannerRect(const Banner& banner, engine::Rect area);
engine::Rect BannerCloseButtonRect(const Banner& banner, engine::Rect area);

void DrawBanner(engine::Renderer& renderer, engine::Rect area, Banner& banner);
BannerTarget HitBanner(engine::Vec2 point, engine::Rect area, const Banner& banner);

}  // namespace ads
