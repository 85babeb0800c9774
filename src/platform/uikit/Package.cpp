/*
 * Looks up items by name first, then by id when no name matches; a miss gives null.
 */
#include "platform/uikit/Package.h"

namespace uikit {

namespace {

// front() is named only inside decltype, so an empty container is not touched.
template <class Items>
auto Find(const Items& items, std::string_view key) -> decltype(&items.front()) {
    for (const auto& item : items)
        if (item.name == key) return &item;
    for (const auto& item : items)
        if (item.id == key) return &item;
    return nullptr;
}

}  // namespace

const ComponentItem* Package::FindComponent(std::string_view nameOrId) const {
    return Find(components, nameOrId);
}

const ImageItem* Package::FindImage(std::string_view nameOrId) const {
    return Find(images, nameOrId);
}

}  // namespace uikit
