// Makes objects from a package's descriptions: a component item with its children,
// controllers (and their page values), transitions and control parts, through the class the
// factory registered for it; then the item's construct hook runs.
#pragma once

#include <memory>

#include "platform/uikit/PackageItems.h"

namespace uikit {

class Component;
class Factory;
class Object;

class Builder {
public:
    explicit Builder(const Factory& factory) : factory_(factory) {}

    // Null (with a log line) when the registered class does not fit the item's extension.
    std::shared_ptr<Component> Build(const ComponentItem& item) const;
    static std::shared_ptr<Object> BuildImage(const ImageItem& image);

private:
    std::shared_ptr<Object> BuildElement(const ElementDesc& desc) const;
    std::shared_ptr<Component> Make(const ComponentItem& item) const;
    static void ApplyCommon(Object& o, const ElementDesc& desc, bool applySize);
    static void ApplyOverrides(Component& c, const ElementDesc& desc);
    static void AddControllers(Component& c, const ComponentItem& item);
    static void AddTransitions(Component& c, const ComponentItem& item);

    const Factory& factory_;
};

}  // namespace uikit
