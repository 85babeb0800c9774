// A decoded image as a grid of colours (8-bit RGBA read as floats in 0..1, exactly
// k / 255). Rows are stored from the top of the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// The largest picture a caller takes. The size is checked from the PNG header, before
// anything of the picture is decoded or allocated.
struct ImageLimits {
    int maxWidth = 16384;
    int maxHeight = 16384;
};

// 8-bit RGBA bytes, rows from the top: what textures are made from.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// A PNG file that CheckPng read whole, kept as it is: what it decodes to, without the pixels.
struct CheckedPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    // Decodes a PNG file or PNG bytes; nullopt (and a log line naming the file) on failure,
    // with the reason (libpng's own for a damaged picture) in `why` when given.
    static std::optional<Image> LoadPng(const std::string& path, ImageLimits limits = {},
                                        std::string* why = nullptr);
    static std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes,
                                          const std::string& name = "image",
                                          ImageLimits limits = {}, std::string* why = nullptr);
    // The same decode to bytes; on failure `why` (if given) says why and nothing is logged.
    static std::optional<RgbaPixels> DecodePngRgba(const std::vector<uint8_t>& bytes,
                                                   ImageLimits limits = {},
                                                   std::string* why = nullptr);
    // Reads the whole file as DecodePngRgba does (every chunk, checksum and row, the same
    // reasons in `why`), one row at a time into a row it then drops: a picture checked now
    // and decoded when it is needed.
    static std::optional<CheckedPng> CheckPng(std::vector<uint8_t> bytes, ImageLimits limits = {},
                                              std::string* why = nullptr);
    // Decodes a file CheckPng passed, without reading its checksums again.
    static std::optional<RgbaPixels> DecodeChecked(const CheckedPng& png, std::string* why = nullptr);
    // Encodes as 8-bit RGBA PNG; false on failure.
    bool SavePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Column x from the left, row y from the top.
    Color PixelFromTop(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Column x from the left, row y from the bottom.
    Color PixelFromBottom(int x, int y) const { return PixelFromTop(x, height_ - 1 - y); }
    void SetPixelFromTop(int x, int y, Color c) {
        pixels_[static_cast<size_t>(y) * width_ + x] = c;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

}  // namespace engine
