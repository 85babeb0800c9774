// The item references in a package's files, resolved: a plain name is an item of the package
// being read, an address ("ui://MainUI/GameView", "ui://mm1q0b9ku57421") may also name an item
// of a package loaded before. A reference that names nothing, or an item of the wrong kind,
// fails through the fields of the element that holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/JsonFields.h"
#include "platform/uikit/Package.h"
#include "platform/uikit/Url.h"

namespace uikit {

class ItemRefs {
public:
    ItemRefs(const Package& package, const std::vector<std::unique_ptr<Package>>& loaded)
        : package_(package), loaded_(loaded) {}

    const ComponentItem* Component(const JsonFields& f, const std::string& ref) const;
    const ImageItem* Image(const JsonFields& f, const std::string& ref) const;
    // An image reference as a full address ("ui://PACKAGE/NAME"); "" stays empty.
    std::string ImageAddress(const JsonFields& f, const std::string& ref) const;

private:
    // The package `ref` names (this one for a plain name), and the item part of it.
    const Package& PackageOf(const JsonFields& f, const std::string& ref,
                             std::string_view* item) const;

    const Package& package_;
    const std::vector<std::unique_ptr<Package>>& loaded_;
};

}  // namespace uikit
