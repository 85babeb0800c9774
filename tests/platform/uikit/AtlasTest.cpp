#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TempDir.h"
#include "platform/uikit/Atlas.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

std::unique_ptr<engine::Renderer> Offscreen(int width, int height) {
    engine::RendererOptions o;
    o.backend = engine::RenderBackend::Offscreen;
    o.width = width;
    o.height = height;
    std::string error;
    auto renderer = engine::Renderer::Create(o, &error);
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

// The bytes of the Demo package's PNG files.
size_t PngFileBytes() {
    size_t n = 0;
    for (const auto& f : std::filesystem::directory_iterator(TestDataRoot() + "/Demo/images"))
        n += static_cast<size_t>(f.file_size());
    return n;
}

// A loaded package keeps its pictures as their files, and drawn pages live in their
// textures only: beside the files the atlas holds the pictures it made itself (the disc).
TEST_F(UiTest, PicturesAreHeldAsTheirFilesAndDrawnPagesOnlyInTextures) {
    const size_t made = size_t{uikit::Atlas::kDiscSize} * uikit::Atlas::kDiscSize * 4 + 1024;
    EXPECT_LE(ui.atlas().heldBytes(), PngFileBytes() + made);
    const auto renderer = Offscreen(540, 1170);
    ASSERT_TRUE(renderer);
    const auto window = ShowWindow("Screen");
    renderer->BeginFrame({0, 0, 0, 1});
    ui.Draw(*renderer);
    EXPECT_LE(ui.atlas().heldBytes(), PngFileBytes() + made);
}

// Opaque pixels of random colours.
engine::RgbaPixels Noise(int width, int height, unsigned seed) {
    std::mt19937 gen(seed);
    engine::RgbaPixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (size_t i = 0; i < p.bytes.size(); ++i) p.bytes[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(gen());
    return p;
}

engine::CheckedPng AsPng(const engine::RgbaPixels& pixels, const enginetest::TempDir& dir) {
    engine::Image image(pixels.width, pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const uint8_t* p = &pixels.bytes[(static_cast<size_t>(y) * pixels.width + x) * 4];
            image.SetPixelFromTop(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    const std::string path = dir.File("picture.png");
    EXPECT_TRUE(image.SavePng(path));
    auto png = engine::Image::CheckPng(*engine::ReadFileBytes(path, 1 << 24));
    EXPECT_TRUE(png);
    return std::move(*png);
}

// The picture `image` drawn alone from its page's texture at the top-left corner, read back.
std::optional<engine::Image> DrawnAlone(uikit::Atlas& atlas, int image, bool grey, engine::Renderer& renderer) {
    const uikit::AtlasRegion& r = *atlas.Place(image);
    const engine::UiTexture& texture = atlas.Texture(r.page, grey, renderer);
    renderer.BeginFrame({0, 0, 0, 1});
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    renderer.DrawQuad(texture, {{{0, 0}, {w, 0}, {w, h}, {0, h}}},
                      atlas.Uv(r.page, static_cast<float>(r.x), static_cast<float>(r.y)),
                      atlas.Uv(r.page, static_cast<float>(r.x) + w, static_cast<float>(r.y) + h), {1, 1, 1, 1});
    return renderer.ReadPixels();
}

// Every way a page reaches a texture gives the picture's own texels: the colour texture as
// pictures join it one after another, the grey one made later from all of them, a second
// renderer's, and a page of one large picture.
TEST(AtlasTexture, EveryTextureOfAPageHoldsItsPicturesExactly) {
    enginetest::TempDir dir;
    uikit::Atlas atlas;
    const engine::RgbaPixels first = Noise(30, 20, 1), second = Noise(17, 33, 2), large = Noise(1100, 6, 3);
    const struct {
        const engine::RgbaPixels& pixels;
        int image;
    } pictures[] = {{first, atlas.AddPng(AsPng(first, dir))},
                    {second, atlas.AddPng(AsPng(second, dir))},
                    {large, atlas.AddImage(large)}};
    const auto check = [&](engine::Renderer& renderer, const auto& picture, bool grey) {
        const auto shot = DrawnAlone(atlas, picture.image, grey, renderer);
        const uikit::AtlasRegion& r = *atlas.Place(picture.image);
        int wrong = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const uint8_t* p = &picture.pixels.bytes[(static_cast<size_t>(y) * r.w + x) * 4];
                const float lum = std::round(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255;
                const engine::Color want = grey ? engine::Color{lum, lum, lum, 1}
                                                : engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
                const engine::Color got = shot->PixelFromTop(x, y);
                wrong += std::abs(got.r - want.r) > 0.002f || std::abs(got.g - want.g) > 0.002f ||
                         std::abs(got.b - want.b) > 0.002f;
            }
        EXPECT_EQ(wrong, 0) << picture.pixels.width << " x " << picture.pixels.height << (grey ? " grey" : "");
    };
    const auto one = Offscreen(1100, 40);
    ASSERT_TRUE(one);
    for (const auto& picture : pictures) check(*one, picture, false);
    for (const auto& picture : pictures) check(*one, picture, true);
    const auto two = Offscreen(1100, 40);
    ASSERT_TRUE(two);
    for (const auto& picture : pictures) check(*two, picture, true);
    for (const auto& picture : pictures) check(*two, picture, false);
    EXPECT_EQ(atlas.pageCount(), 2);
}

// Prefetched pictures wait decoded until a texture takes them, drawn as exactly as the others;
// the next prefetch drops those still waiting, and does not decode them ahead again.
TEST(AtlasTexture, PrefetchedPicturesWaitForTheirTextureOnly) {
    enginetest::TempDir dir;
    uikit::Atlas atlas;
    const engine::RgbaPixels a = Noise(40, 30, 4), b = Noise(20, 10, 5);
    const int first = atlas.AddPng(AsPng(a, dir)), second = atlas.AddPng(AsPng(b, dir));
    const size_t files = atlas.heldBytes();
    atlas.Prefetch({first, second, first, 99});
    EXPECT_EQ(atlas.heldBytes(), files + a.bytes.size() + b.bytes.size());
    const auto renderer = Offscreen(40, 30);
    ASSERT_TRUE(renderer);
    const auto shot = DrawnAlone(atlas, first, false, *renderer);
    EXPECT_EQ(atlas.heldBytes(), files + b.bytes.size());
    EXPECT_NEAR(shot->PixelFromTop(7, 9).g, a.bytes[(9 * 40 + 7) * 4 + 1] / 255.0f, 0.002f);
    atlas.Prefetch({});
    EXPECT_EQ(atlas.heldBytes(), files);
    // The picture decoded for nothing once is not decoded ahead again; it decodes when drawn.
    atlas.Prefetch({second});
    EXPECT_EQ(atlas.heldBytes(), files);
    const auto drawn = DrawnAlone(atlas, second, false, *renderer);
    EXPECT_NEAR(drawn->PixelFromTop(13, 4).g, b.bytes[(4 * 20 + 13) * 4 + 1] / 255.0f, 0.002f);
}

}  // namespace
}  // namespace uikittest
