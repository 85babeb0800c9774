// Loads a package folder and checks all of it before anything is used: package.json
// (PackageDescReader), images.json with its PNGs (ImageListReader), then one JSON file per
// component (ComponentReader). The first fault ends the load with one message naming the
// file and the element, and no part of the package is kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/Resources.h"
#include "platform/uikit/Package.h"

namespace uikit {

class PackageLoader {
public:
    // `loaded`: packages loaded earlier, which addresses may name.
    PackageLoader(const engine::Resources& resources,
                  const std::vector<std::unique_ptr<Package>>& loaded);

    // Null, with `error` set, on the first fault.
    std::unique_ptr<Package> Load(const std::string& path, std::string* error);
    // After a successful load: the checked picture files, in the order of Package::images.
    std::vector<engine::CheckedPng>& pictures() { return pictures_; }

private:
    const engine::Resources& resources_;
    const std::vector<std::unique_ptr<Package>>& loaded_;
    std::vector<engine::CheckedPng> pictures_;
};

}  // namespace uikit
