// Reads images.json at the package root, a list of the package's images, and checks their
// PNGs (under images/) on worker threads: each is read whole, as a decode reads it, and kept
// as its file to be decoded when first drawn. A package without the file has no images.
//
//   [{ "name": "btn_primary", "id": "a1b2c3", "file": "btn_primary.png",
//      "width": 480, "height": 160, "scale9": [40, 40, 40, 40] }, ...]
//
// The entries are read first, then every picture is checked, then the sizes are checked in file
// order, so that the first fault named is always the same one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/uikit/PackageFiles.h"

namespace uikit {

class ImageListReader {
public:
    explicit ImageListReader(PackageFiles& files) : files_(files) {}

    // Fills the package's images; `pictures` gets their checked files in the same order.
    void Read(std::vector<engine::CheckedPng>& pictures);

private:
    struct Entry {
        ImageItem image;
        std::optional<float> width, height;  // as the entry says
        int scale = 1;
        std::string where, png;
        std::vector<uint8_t> bytes;
        std::optional<engine::CheckedPng> checked;
        std::string why;  // why it did not decode
    };

    Entry ReadEntry(const nlohmann::json& value, size_t index);
    static void CheckAll(std::vector<Entry>& entries);
    // The picture's real size against the entry; the image takes its size in units.
    static void Check(Entry& entry);

    PackageFiles& files_;
};

}  // namespace uikit
