// A component with a title (its child text "title") and an icon (its child loader "icon").
#pragma once

#include "platform/uikit/Component.h"

namespace uikit {

class Label : public Component {
public:
    std::string title() const;
    void SetTitle(std::string title);
    std::string text() const override { return title(); }
    void SetText(std::string text) override { SetTitle(std::move(text)); }
    std::string icon() const override;
    void SetIcon(std::string url) override;
    // The parts; null when the package item has none.
    Object* titleObject() const { return title_; }
    Object* iconObject() const { return icon_; }

    void SetupFromChildren() override;

private:
    Object* title_ = nullptr;
    Object* icon_ = nullptr;
};

}  // namespace uikit
