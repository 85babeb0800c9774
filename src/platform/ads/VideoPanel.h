// The full-screen panel of a showing rewarded video: the ad tag, the countdown, the close
// button, the house clip with its progress bar and a line that says what closing does now.
// Laid out in phone units and drawn with the renderer's quads and text.
#pragma once

#include "platform/ads/RewardedVideo.h"
#include "platform/engine/Renderer.h"

namespace ads {

enum class PanelTarget { None, CloseButton, Clip };

void DrawVideoPanel(engine::Renderer& renderer, engine::Rect area, RewardedVideo& video);
// What a point (output pixels, y down) of the panel falls on.
PanelTarget HitVideoPanel(engine::Vec2 point, engine::Rect area);

// Where the parts sit, in output pixels: for tests and the tools.
engine::Rect VideoCloseButtonRect(engine::Rect area);
engine::Rect VideoClipRect(engine::Rect area);

}  // namespace ads
