/*
 * Passes title and icon through to two children that SetupFromChildren looks up by name; without
 * such a child, reads give an empty string and writes are dropped.
 */
#include "platform/uikit/Label.h"

namespace uikit {

std::string Label::title() const {
    return title_ ? title_->text() : std::string();
}

void Label::SetTitle(std::string title) {
    if (title_) title_->SetText(std::move(title));
}

std::string Label::icon() const {
    return icon_ ? icon_->icon() : std::string();
}

void Label::SetIcon(std::string url) {
    if (icon_) icon_->SetIcon(std::move(url));
}

void Label::SetupFromChildren() {
    title_ = GetChild("title");
    icon_ = GetChild("icon");
}

}  // namespace uikit
