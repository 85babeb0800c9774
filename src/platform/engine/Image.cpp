/*
 * Decodes PNG files or bytes to RGBA pixels through libpng and encodes them back. Every decoding
 * call ends in Decode: ReadHeader applies the limits and fixes the row layout, then the row buffer
 * is sized from the result, then ReadRows fills it. LoadPng and DecodePng go on to turn the bytes
 * into floats, while CheckPng keeps only the size and the compressed bytes, for DecodeChecked to
 * decode later. SavePng runs the other way, from floats to bytes to a PNG built in memory. An
 * error inside libpng leaves its text in the PngError of the calling function and comes back as
 * false.
 */
#include "platform/engine/Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

// libpng reports errors by longjmp. Every function below that calls libpng after setjmp keeps
// no object with a destructor of its own alive between the setjmp and the libpng calls: all
// such objects belong to its caller, so a jump skips no destructor.

namespace engine {
namespace {

// A damaged header must not make us allocate gigabytes.
constexpr uint32_t kMaxSide = 16384;
// 2^24 pixels make 64 MiB of RGBA bytes. 16384 x 1024 just passes and 16384 x 1025 does not,
// though both sides are within kMaxSide.
constexpr uint64_t kMaxPixels = uint64_t{1} << 24;
// Text, colour profiles and other extra chunks: what a picture of ours could need, no more.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxExtraChunks = 64;

// Keeps the message across the jump. A fixed array needs no allocation while the error is being
// handled; longer text is cut to 255 characters.
struct PngError {
    char message[256] = "unknown error";
};

void OnError(png_structp png, png_const_charp message) {
    auto* err = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(err->message, sizeof err->message, "%s", message);
    // libpng requires that an error handler does not return. The jump lands in the setjmp of
    // whichever function below is running.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // ancillary oddities do not matter to us

// `pos` never passes `size`; ReadFromMemory relies on this for its subtraction.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing with what is left cannot wrap, as `pos + length` could. With size 100 and pos 90,
    // a read of 10 passes and a read of 11 is an error.
    if (length > r->size - r->pos) png_error(png, "data ends early");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng's default flush would treat the output vector as a FILE.
void FlushNothing(png_structp) {}

// Owns the libpng structures of one decode or encode.
struct PngHandles {
    PngHandles(bool forReading, PngError* err) : reading(forReading) {
        png = reading ? png_create_read_struct(PNG_LIBPNG_VER_STRING, err, OnError, OnWarning)
                      : png_create_write_struct(PNG_LIBPNG_VER_STRING, err, OnError, OnWarning);
        if (png) info = png_create_info_struct(png);
    }
    // libpng has separate destroy functions for the two kinds, so `reading` must match how `png`
    // was created. Either pointer may still be null if creation failed.
    ~PngHandles() {
        if (reading)
            png_destroy_read_struct(&png, &info, nullptr);
        else
            png_destroy_write_struct(&png, &info);
    }
    // A copy would destroy the same libpng structures twice.
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;

    bool reading;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Reads the header and sets the transforms that turn any PNG into 8-bit RGBA. A picture
// larger than `limits` stops here, before its pixels are decoded.
bool ReadHeader(png_structp png, png_infop info, MemoryReader* reader, const ImageLimits& limits,
                bool checksums, uint32_t* width, uint32_t* height) {
    // setjmp gives 0 on the first pass; after a png_error below, control returns here with a
    // nonzero value and the function reports failure.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    if (!checksums) {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    // The limits must be set before png_read_info, which parses the header and the chunks ahead of
    // the pixels.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxExtraChunks);
    png_read_info(png, info);
    // A negative limit counts as 0 and refuses every picture; cast directly, -1 would become
    // 4294967295 and allow any size.
    if (png_get_image_width(png, info) > static_cast<uint32_t>(std::max(0, limits.maxWidth)) ||
        png_get_image_height(png, info) > static_cast<uint32_t>(std::max(0, limits.maxHeight))) {
        char text[128];
        std::snprintf(text, sizeof text, "%u x %u pixels is larger than %d x %d",
                      png_get_image_width(png, info), png_get_image_height(png, info),
                      limits.maxWidth, limits.maxHeight);
        // Jumps to the setjmp above, so this refusal reaches the caller the same way as libpng's
        // own errors.
        png_error(png, text);
    }
    // Taken before png_read_update_info, which rewrites `info` to describe the output instead of
    // the file. For example, 1-bit grey is widened to 8 bits, copied to three channels and given a
    // filler byte: 4 bytes per pixel.
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Opaque alpha is added only when neither an alpha channel nor a tRNS chunk supplies one.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must come before png_read_update_info, which settles the transforms.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // Decode gives each row exactly width * 4 bytes, so any other layout would make libpng write
    // past them.
    if (png_get_rowbytes(png, info) != size_t{*width} * 4) png_error(png, "unexpected row layout");
    if (uint64_t{*width} * *height > kMaxPixels) png_error(png, "image too large");
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    // A fresh setjmp is needed here: the one in ReadHeader became invalid when that function
    // returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);  // a file cut short after its pixels is still damaged
    return true;
}

bool WritePng(png_structp png, png_infop info, uint32_t width, uint32_t height, png_bytepp rows,
              std::vector<uint8_t>* out) {
    // After a failure `out` may hold the start of a file; the caller must not use it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

uint8_t ToByte(float c) {
    if (!(c > 0)) return 0;  // NaN too
    // Undoes the k / 255 of DecodePng, so an unchanged pixel saves as the same byte. 0.5 gives
    // 127.5 and rounds to 128; 2.0 gives 510 and is held at 255.
    return static_cast<uint8_t>(std::min(255.0f, std::round(c * 255.0f)));
}

}  // namespace

// Negative sides become 0 and give an empty image. The sides are widened before multiplying so
// that the product cannot overflow an int.
Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

std::optional<Image> Image::LoadPng(const std::string& path, ImageLimits limits,
                                   std::string* why) {
    std::string reason;
    const auto bytes = ReadFileBytes(path, kMaxFileBytes, &reason);
    if (!bytes) {
        Log::Error("Image: cannot read " + path + ": " + reason);
        if (why) *why = reason;
        return std::nullopt;
    }
    // DecodePng logs its own failures, so nothing is logged here.
    return DecodePng(*bytes, path, limits, why);
}

namespace {

// Decodes `bytes` to 8-bit RGBA rows: into `out` when given, else every row into one scratch
// row (a check that keeps nothing). The picture's size, or nullopt with the reason in `why`.
// Without `checksums` the chunks' CRCs and the zlib stream's Adler-32 are not verified (a
// file checked before).
std::optional<std::pair<uint32_t, uint32_t>> Decode(const std::vector<uint8_t>& bytes,
                                                    const ImageLimits& limits, std::string* why,
                                                    RgbaPixels* out, bool checksums = true) {
    // Copies the text into `why`, since err.message dies with this function.
    const auto fail = [why](const char* reason) -> std::optional<std::pair<uint32_t, uint32_t>> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The length test comes first because png_sig_cmp reads 8 bytes. It only looks at them: the
    // reader still starts at 0, where libpng expects the signature.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG");

    // Declared before the handles, which keep a pointer to it, so it is destroyed after them.
    PngError err;
    PngHandles h(true, &err);
    if (!h.png || !h.info) return fail("out of memory");
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    uint32_t width = 0, height = 0;
    if (!ReadHeader(h.png, h.info, &reader, limits, checksums, &width, &height)) return fail(err.message);

    std::vector<uint8_t> scratch;
    std::vector<png_bytep> rows(height);
    if (out) {
        out->width = static_cast<int>(width);
        out->height = static_cast<int>(height);
        // Must be resized before the row pointers are taken, since resizing can move the bytes. At
        // width 10, row 3 starts at byte 120.
        out->bytes.resize(size_t{width} * height * 4);
        for (uint32_t y = 0; y < height; ++y) rows[y] = out->bytes.data() + size_t{y} * width * 4;
    } else {
        scratch.resize(size_t{width} * 4);
        // Each row overwrites the one before. A 4096 x 4096 picture is checked with 16 KiB of
        // pixel memory instead of 64 MiB.
        std::fill(rows.begin(), rows.end(), scratch.data());
    }
    if (!ReadRows(h.png, rows.data())) return fail(err.message);
    return std::pair{width, height};
}

}  // namespace

std::optional<RgbaPixels> Image::DecodePngRgba(const std::vector<uint8_t>& bytes,
                                               ImageLimits limits, std::string* why) {
    RgbaPixels out;
    // A failure partway leaves some rows in `out`; returning nullopt drops them.
    if (!Decode(bytes, limits, why, &out)) return std::nullopt;
    return out;
}

std::optional<RgbaPixels> Image::DecodeChecked(const CheckedPng& png, std::string* why) {
    RgbaPixels out;
    // The default limits equal kMaxSide, so they refuse nothing CheckPng accepted, whatever limits
    // it was given. Errors other than checksums still fail.
    if (!Decode(png.bytes, {}, why, &out, false)) return std::nullopt;
    return out;
}

std::optional<CheckedPng> Image::CheckPng(std::vector<uint8_t> bytes, ImageLimits limits,
                                          std::string* why) {
    const auto size = Decode(bytes, limits, why, nullptr);
    if (!size) return std::nullopt;
    // Decode only read `bytes`, so the compressed file can be moved into the result without a
    // copy.
    return CheckedPng{static_cast<int>(size->first), static_cast<int>(size->second), std::move(bytes)};
}

std::optional<Image> Image::DecodePng(const std::vector<uint8_t>& bytes, const std::string& name,
                                     ImageLimits limits, std::string* why) {
    std::string reason;
    // A local reason lets the log line carry the cause even when the caller passed no `why`.
    const auto rgba = DecodePngRgba(bytes, limits, &reason);
    if (!rgba) {
        Log::Error("Image: cannot decode " + name + ": " + reason);
        if (why) *why = reason;
        return std::nullopt;
    }
    Image image(rgba->width, rgba->height);
    // Each pixel grows from 4 bytes to four floats, and both copies are alive during the loop.
    for (size_t i = 0; i < image.pixels_.size(); ++i) {
        const uint8_t* p = &rgba->bytes[i * 4];
        image.pixels_[i] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    return image;
}

bool Image::SavePng(const std::string& path) const {
    const auto fail = [&path](const char* why) {
        Log::Error("Image: cannot save " + path + ": " + why);
        return false;
    };
    if (width_ <= 0 || height_ <= 0) return fail("empty image");

    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color c = pixels_[i];
        rgba[i * 4 + 0] = ToByte(c.r);
        rgba[i * 4 + 1] = ToByte(c.g);
        rgba[i * 4 + 2] = ToByte(c.b);
        rgba[i * 4 + 3] = ToByte(c.a);
    }
    // These point into `rgba`, which must not be resized until WritePng is done.
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgba.data() + y * static_cast<size_t>(width_) * 4;

    PngError err;
    PngHandles h(false, &err);
    if (!h.png || !h.info) return fail("out of memory");
    std::vector<uint8_t> encoded;
    if (!WritePng(h.png, h.info, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                  rows.data(), &encoded))
        return fail(err.message);
    std::string why;
    // The file is written only once encoding has succeeded, so a libpng error never touches
    // `path`.
    if (!WriteOutputFile(path, encoded.data(), encoded.size(), why)) return fail(why.c_str());
    return true;
}

}  // namespace engine
