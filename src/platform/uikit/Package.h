// A loaded UI package: its name and id, and its component and image items by name and id.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/uikit/PackageItems.h"

namespace uikit {

class Package {
public:
    std::string name;
    std::string id;    // 8 characters
    std::string path;  // resources path it was loaded from
    // Deques: items keep their addresses as more are added.
    std::deque<ComponentItem> components;
    std::deque<ImageItem> images;

    // By name or by id; null when there is none.
    const ComponentItem* FindComponent(std::string_view nameOrId) const;
    const ImageItem* FindImage(std::string_view nameOrId) const;
    // The address of an item in the "ui://" + id + item id form.
    std::string UrlOf(const ComponentItem& item) const { return "ui://" + id + item.id; }
};

}  // namespace uikit
