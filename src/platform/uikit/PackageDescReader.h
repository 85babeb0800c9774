// Reads package.json, the package's description: its name, its 8-character id and the list of
// its components (name, id and file of each; the files themselves are read later).
//
//   { "name": "MainUI", "id": "mm1q0b9k",
//     "components": [{ "name": "GameView", "id": "u57421" }, ...] }
#pragma once

#include "platform/uikit/PackageFiles.h"

namespace uikit {

class PackageDescReader {
public:
    explicit PackageDescReader(PackageFiles& files) : files_(files) {}

    void Read();

private:
    void ReadComponentEntry(const nlohmann::json& value, size_t index);

    PackageFiles& files_;
};

}  // namespace uikit
