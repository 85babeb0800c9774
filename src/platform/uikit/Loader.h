// Shows an image chosen by address ("ui://MainUI/icon_bomb" or "ui://" + package id + item
// id), fitted into its box as its fill mode says, tinted. An address that names no image
// shows nothing (and says so once in the log).
#pragma once

#include "platform/uikit/Object.h"
#include "platform/uikit/PackageItems.h"

namespace uikit {

class Loader : public Object {
public:
    FillMode fill = FillMode::Scale;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    Color tint{1, 1, 1, 1};

    const std::string& url() const { return url_; }
    void SetUrl(const std::string& url);
    std::string icon() const override { return url_; }
    void SetIcon(std::string url) override { SetUrl(url); }
    Color color() const override { return tint; }
    void SetColor(Color c) override { tint = c; }
    // The image shown; null when the address is empty or names none.
    const ImageItem* image() const { return image_; }
    // Where the image lands inside the box.
    Rect ContentRect() const;

    void Draw(Painter& painter) override;

private:
    std::string url_;
    const ImageItem* image_ = nullptr;
};

}  // namespace uikit
