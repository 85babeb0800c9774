/*
 * Builds PNG files byte by byte in memory and holds the decoder, the check and the encoder to
 * exact results. MakePng turns a PngLayout into a file through PutChunk and PutU32; the decoding
 * tests feed such files, whole, cut short or altered, to Image and compare pixels, reasons or log
 * lines. The saving tests write an Image to a temporary folder and load it back, so they rely on
 * the decoder as well.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// --- A minimal PNG writer, independent of the code under test ------------------------------

void PutU32(Bytes& out, uint32_t v) {
    // PNG stores integers with the high byte first: 100000 is 0x000186A0 and goes out as 00 01 86
    // A0. The shift must be signed, since the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why those two are joined in body first.
void PutChunk(Bytes& out, const std::string& type, const Bytes& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// The cases fill this by position, so a change in the order of the fields changes what their
// braces mean.
struct PngLayout {
    uint32_t width, height;
    uint8_t depth, colorType;
    std::vector<Bytes> rows;  // raw scanlines without filter bytes (interlaced: per pass)
    // What transparency holds depends on the colour type: one alpha byte per palette entry, or for
    // grey the one transparent sample as two bytes.
    Bytes palette{}, transparency{};
    bool interlaced = false;
};

Bytes MakePng(const PngLayout& s) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutU32(ihdr, s.width);
    PutU32(ihdr, s.height);
    // After the size come depth, colour type, compression method 0, filter method 0 and the
    // interlace flag, where 1 means Adam7.
    ihdr.insert(ihdr.end(), {s.depth, s.colorType, 0, 0, static_cast<uint8_t>(s.interlaced)});
    PutChunk(out, "IHDR", ihdr);
    // The order is fixed by the format: the palette comes before the transparency, and both before
    // the pixel data.
    if (!s.palette.empty()) PutChunk(out, "PLTE", s.palette);
    if (!s.transparency.empty()) PutChunk(out, "tRNS", s.transparency);
    Bytes raw;
    for (const Bytes& row : s.rows) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compress takes the buffer's capacity in size and puts the packed length back there, so the
    // resize below cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

// The tests compare these colours with EXPECT_EQ and no tolerance, so a decoded byte has to become
// the same float as this division by 255.
Color C(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// Pixel (x, y) ends up at index y * width + x, the order in which the expected lists are written.
std::vector<Color> Pixels(const Image& image) {
    std::vector<Color> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.push_back(image.PixelFromTop(x, y));
    return out;
}

// --- Decoding ---------------------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    PngLayout layout;
    std::vector<Color> expected;  // row by row from the top
};

TEST(ImageDecode, EveryColourTypeAndDepthBecomesExactRgba) {
    // Samples below 8 bits are packed from the high bit down: 0b00011000 at 2 bits gives the
    // palette indices 0, 1, 2, and its last two bits are padding. Its transparency lists entry 0
    // only, so the other entries stay opaque. At 16 bits 0x8080 is exactly 128/255 of full scale.
    const DecodeCase cases[] = {
        {"grey 8", {2, 1, 8, 0, {{0x00, 0x40}}}, {C(0, 0, 0, 255), C(64, 64, 64, 255)}},
        {"grey 1-bit",
         {3, 1, 1, 0, {{0b10100000}}},
         {C(255, 255, 255, 255), C(0, 0, 0, 255), C(255, 255, 255, 255)}},
        {"grey 16",
         {2, 1, 16, 0, {{0x80, 0x80, 0xFF, 0xFF}}},
         {C(128, 128, 128, 255), C(255, 255, 255, 255)}},
        {"grey + alpha", {1, 1, 8, 4, {{200, 100}}}, {C(200, 200, 200, 100)}},
        {"rgb 8",
         {1, 2, 8, 2, {{10, 20, 30}, {40, 50, 60}}},
         {C(10, 20, 30, 255), C(40, 50, 60, 255)}},
        {"rgba 16",
         {1, 1, 16, 6, {{0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x33, 0x33}}},
         {C(255, 0, 128, 51)}},
        {"palette 2-bit with transparency",
         {3, 1, 2, 3, {{0b00011000}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}},
         {C(1, 2, 3, 0), C(4, 5, 6, 255), C(7, 8, 9, 255)}},
        {"grey with a transparent value",
         {2, 1, 8, 0, {{0x40, 0x80}}, {}, {0x00, 0x40}},
         {C(64, 64, 64, 0), C(128, 128, 128, 255)}},
        // Adam7 passes of a 2 x 2 picture: (0,0), then (1,0), then the whole second row.
        {"interlaced rgb",
         {2, 2, 8, 2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3, 4, 4, 4}}, {}, {}, true},
         {C(1, 1, 1, 255), C(2, 2, 2, 255), C(3, 3, 3, 255), C(4, 4, 4, 255)}},
    };
    for (const DecodeCase& c : cases) {
        const auto image = Image::DecodePng(MakePng(c.layout), c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width(), static_cast<int>(c.layout.width)) << c.name;
        EXPECT_EQ(image->height(), static_cast<int>(c.layout.height)) << c.name;
        EXPECT_EQ(Pixels(*image), c.expected) << c.name;
    }
}

TEST(ImageDecode, DamagedDataFailsWithALogLineNamingTheImage) {
    const Bytes good = MakePng({4, 4, 8, 6, std::vector<Bytes>(4, Bytes(16, 0x7F))});
    ASSERT_TRUE(Image::DecodePng(good));

    std::vector<Bytes> damaged;
    // The signature takes 8 bytes and the header chunk 25, so 8 and 33 cut between chunks and 20
    // cuts inside the header. The end chunk takes 12, so size - 12 removes just that chunk and
    // size - 1 cuts its checksum.
    for (const size_t cut : {size_t{0}, size_t{8}, size_t{20}, size_t{33}, good.size() / 2,
                             good.size() - 12, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    Bytes flipped = good;
    // The data of the IDAT chunk starts at 33 + 8 = 41, so byte 45 is its fifth.
    flipped[45] ^= 0x55;  // inside the IDAT data: its checksum no longer matches
    damaged.push_back(flipped);
    // The fixed seed gives the same noise on every run, so an index in a failure message can be
    // reproduced.
    std::mt19937 gen(5);
    for (int i = 0; i < 20; ++i) {
        Bytes noise(16 + gen() % 300);
        for (uint8_t& b : noise) b = static_cast<uint8_t>(gen());
        // Sixteen bytes cover the signature and the length and type of the header chunk, so every
        // other noise file gets as far as random header fields.
        if (i % 2 == 0) std::copy(good.begin(), good.begin() + 16, noise.begin());  // PNG header
        damaged.push_back(noise);
    }
    // A header asking for 100000 x 100000 pixels must not allocate them.
    damaged.push_back(MakePng({100000, 100000, 8, 6, {Bytes(8, 0)}}));

    for (size_t i = 0; i < damaged.size(); ++i) {
        Log::Capture log;
        EXPECT_EQ(Image::DecodePng(damaged[i], "bad.png"), std::nullopt) << i;
        // Exactly one line is wanted: a failure must neither pass silently nor be logged twice.
        ASSERT_EQ(log.lines().size(), 1u) << i;
        EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
        EXPECT_NE(log.lines()[0].text.find("bad.png"), std::string::npos) << log.lines()[0].text;
    }
}

// A check reads what a decode reads: it passes exactly the files that decode, with their size,
// and fails the others with the decode's reason.
TEST(ImageCheck, PassesAndFailsAsTheDecodeDoes) {
    std::vector<Bytes> files;
    const Bytes good = MakePng({4, 4, 8, 6, std::vector<Bytes>(4, Bytes(16, 0x7F))});
    files.push_back(good);
    files.push_back(MakePng({2, 2, 8, 2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3, 4, 4, 4}}, {}, {}, true}));
    files.push_back(MakePng({3, 1, 2, 3, {{0b00011000}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}}));
    for (const size_t cut : {size_t{8}, size_t{33}, good.size() / 2, good.size() - 12, good.size() - 1})
        files.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    Bytes flipped = good;
    flipped[45] ^= 0x55;
    files.push_back(flipped);
    // Three rows where the header promises four: every chunk and checksum is sound, and only the
    // unpacked data is short, 51 bytes instead of 68. A check that stopped at the checksums would
    // pass this file.
    Bytes shortRows = MakePng({4, 4, 8, 6, std::vector<Bytes>(3, Bytes(16, 0x7F))});
    files.push_back(shortRows);
    files.push_back(MakePng({100000, 100000, 8, 6, {Bytes(8, 0)}}));
    for (size_t i = 0; i < files.size(); ++i) {
        std::string decodeWhy, checkWhy;
        const auto decoded = Image::DecodePngRgba(files[i], {}, &decodeWhy);
        const auto checked = Image::CheckPng(files[i], {}, &checkWhy);
        // This must be an ASSERT: once both results are known to agree, testing checked alone is
        // enough before either is dereferenced.
        ASSERT_EQ(checked.has_value(), decoded.has_value()) << i << ": " << decodeWhy;
        EXPECT_EQ(checkWhy, decodeWhy) << i;
        if (!checked) continue;
        EXPECT_EQ(checked->width, decoded->width) << i;
        EXPECT_EQ(checked->height, decoded->height) << i;
        EXPECT_EQ(checked->bytes, files[i]) << i;  // the file is kept, to decode later
    }
}

TEST(ImageDecode, PictureLargerThanTheCallerTakesIsRefusedFromItsHeader) {
    const struct {
        uint32_t width, height;
        bool fits;
    } cases[] = {{80, 250, true}, {81, 1, false}, {1, 251, false}};
    for (const auto& c : cases) {
        // The scanlines are left out: a refused picture is never decoded, so they are never read.
        const Bytes png = MakePng({c.width, c.height, 8, 6,
                                   c.fits ? std::vector<Bytes>(c.height, Bytes(c.width * 4, 0))
                                          : std::vector<Bytes>{}});
        Log::Capture log;
        std::string why;
        const auto image = Image::DecodePng(png, "level.png", {80, 250}, &why);
        EXPECT_EQ(image.has_value(), c.fits) << c.width << " x " << c.height;
        const std::string refusal = std::to_string(c.width) + " x " + std::to_string(c.height) +
                                    " pixels is larger than 80 x 250";
        EXPECT_EQ(why, c.fits ? "" : refusal);
    }
}

// --- Encoding ---------------------------------------------------------------------------------

TEST(ImageSave, RoundTripKeepsEveryByteAndRowOrder) {
    enginetest::TempDir dir;
    // Pixel (1, 1) is never set, so the round trip also covers a pixel left at its initial value.
    Image image(3, 2);
    image.SetPixelFromTop(0, 0, C(255, 0, 0, 255));
    image.SetPixelFromTop(1, 0, C(0, 255, 0, 128));
    image.SetPixelFromTop(2, 0, C(1, 2, 3, 0));
    image.SetPixelFromTop(0, 1, C(254, 253, 252, 251));
    image.SetPixelFromTop(2, 1, C(17, 34, 51, 68));
    const std::string path = dir.File("round.png");
    ASSERT_TRUE(image.SavePng(path));
    const auto loaded = Image::LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Pixels(*loaded), Pixels(image));
    // With two rows, the bottom row is y = 1 from the top, so this is the pixel set at (0, 1).
    EXPECT_EQ(loaded->PixelFromBottom(0, 0), C(254, 253, 252, 251));
    // Saving must leave the finished file and nothing else in the folder.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"round.png"}));
}

TEST(ImageSave, ColoursRoundToTheNearestByteAndClamp) {
    enginetest::TempDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Image image(2, 1);
    // 0.5 * 255 = 127.5 rounds up to 128, and 0.998 * 255 = 254.49 rounds down to 254; 1.7 and
    // -0.2 clamp to 255 and 0.
    image.SetPixelFromTop(0, 0, {0.5f, 1.7f, -0.2f, 0.998f});
    // NaN becomes 0. 0.001 * 255 = 0.255 rounds to 0, and 0.003 * 255 = 0.765 to 1.
    image.SetPixelFromTop(1, 0, {nan, 0.001f, 0.003f, 1.0f});
    ASSERT_TRUE(image.SavePng(dir.File("q.png")));
    const auto loaded = Image::LoadPng(dir.File("q.png"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Pixels(*loaded), (std::vector<Color>{C(128, 255, 0, 254), C(0, 0, 1, 255)}));
}

TEST(ImageSave, FailuresAreReportedNotThrown) {
    enginetest::TempDir dir;
    Log::Capture log;
    EXPECT_FALSE(Image().SavePng(dir.File("empty.png")));
    EXPECT_FALSE(Image(2, 2).SavePng(dir.File("missing/folder.png")));
    EXPECT_EQ(Image::LoadPng(dir.File("nothing.png")), std::nullopt);
    // One line for each failure in the order of the calls, so index 2 belongs to the load.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[2].text.find("nothing.png"), std::string::npos);
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace engine
