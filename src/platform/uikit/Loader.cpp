/*
 * Looks up the image for an address once, when SetUrl gets a new one, and keeps it in image_ for
 * drawing. ContentRect works out the image's rectangle afresh on each call, so a changed size,
 * fill mode or alignment shows at the next Draw without any notice.
 */
#include "platform/uikit/Loader.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Painter.h"

namespace uikit {

void Loader::SetUrl(const std::string& url) {
    if (url == url_) return;
    url_ = url;
    image_ = nullptr;
    // An empty address just clears the image, with no warning.
    if (url_.empty()) return;
    if (Context* ui = context()) image_ = ui->FindImage(url_);
    if (!image_) engine::Log::Warning("UI: no image at " + url_);
}

Rect Loader::ContentRect() const {
    if (!image_) return {};
    const float iw = static_cast<float>(image_->width), ih = static_cast<float>(image_->height);
    const float w = width(), h = height();
    float cw = iw, ch = ih;
    // For a 100x50 image in a 200x200 box, fitW is 2 and fitH is 4. Scale takes the smaller,
    // giving 200x100; ScaleNoBorder takes the larger, giving 400x200, which centred starts at x =
    // -100 and is clipped by Draw.
    const float fitW = iw > 0 ? w / iw : 1, fitH = ih > 0 ? h / ih : 1;
    switch (fill) {
        case FillMode::None: break;
        case FillMode::Scale: cw = iw * std::min(fitW, fitH), ch = ih * std::min(fitW, fitH); break;
        case FillMode::ScaleMatchWidth: cw = w, ch = ih * fitW; break;
        case FillMode::ScaleMatchHeight: cw = iw * fitH, ch = h; break;
        case FillMode::ScaleFree: cw = w, ch = h; break;
        case FillMode::ScaleNoBorder:
            cw = iw * std::max(fitW, fitH), ch = ih * std::max(fitW, fitH);
            break;
    }
    const float x = align == HAlign::Left ? 0 : align == HAlign::Center ? (w - cw) / 2 : w - cw;
    const float y = valign == VAlign::Top ? 0 : valign == VAlign::Middle ? (h - ch) / 2 : h - ch;
    return {x, y, cw, ch};
}

void Loader::Draw(Painter& painter) {
    if (!image_) return;
    const Rect r = ContentRect();
    const bool spills = r.x < 0 || r.y < 0 || r.x + r.w > width() || r.y + r.h > height();
    if (spills) painter.PushClip({0, 0, width(), height()});
    painter.DrawImage(*image_, r, tint);
    if (spills) painter.PopClip();
}

}  // namespace uikit
