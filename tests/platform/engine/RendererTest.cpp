#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteStore.h"
#include "platform/engine/TempDir.h"

namespace engine {
namespace {

constexpr Color kBack{0, 0, 0.25f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A 100 x 100 off-screen frame looking at world (-5..5, -5..5): ten pixels per unit.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.backend = RenderBackend::Offscreen;
        o.width = o.height = 100;
        std::string error;
        renderer = Renderer::Create(o, &error);
        ASSERT_TRUE(renderer) << error;
        // Half the visible height in world units: 10 units over 100 pixels give ten pixels per
        // unit, and world (x, y) lands at pixel (50 + 10x, 50 - 10y).
        camera.orthographicSize = 5;
        camera.screenWidth = camera.screenHeight = 100;
        renderer->BeginFrame(kBack);
        renderer->SetCamera(camera);
    }
    SpriteHandle Add(Vec3 pos, Color tint, float scale = 1) {
        const SpriteHandle h = store.Create();
        store[h].position = pos;
        store[h].tint = tint;
        store[h].scale = scale;
        return h;
    }
    // Pixel (x, y) counted from the top-left of the frame.
    Color At(int x, int y) {
        // The frame is read once and kept, so all drawing has to come before the first call. A
        // test that starts another frame must reset image, or it would check the old picture.
        if (!image) image = renderer->ReadPixels();
        return image->PixelFromTop(x, y);
    }
    static void ExpectColor(Color want, Color got) {
        // The tolerance is about two and a half steps of an 8-bit channel. Alpha is not compared.
        EXPECT_NEAR(want.r, got.r, 0.01f);
        EXPECT_NEAR(want.g, got.g, 0.01f);
        EXPECT_NEAR(want.b, got.b, 0.01f);
    }

    std::unique_ptr<Renderer> renderer;
    Camera camera;
    SpriteStore store;
    std::optional<Image> image;
};

TEST_F(RendererTest, SpritesLandWhereTheCameraSeesThem) {
    Add({0, 0, 0}, kRed);            // pixels 45..55 in both directions
    Add({3, 3, 0}, kGreen, 2);       // world 2..4 wide: pixels 70..90 across, 10..30 down
    Add({-3, -3, 0}, {1, 1, 1, 0});  // fully transparent: not drawn
    store[Add({-3, 3, 0}, kBlue)].visible = false;
    renderer->DrawSprites(store);
    ExpectColor(kRed, At(50, 50));
    ExpectColor(kGreen, At(80, 20));
    ExpectColor(kBack, At(5, 5));    // background
    ExpectColor(kBack, At(20, 80));  // the transparent sprite
    ExpectColor(kBack, At(20, 20));  // the hidden one
    // Four sprites were added, but the transparent one and the hidden one are dropped before they
    // become quads.
    EXPECT_EQ(renderer->stats().quads, 2);
}

TEST_F(RendererTest, ManyQuadsGoInOneGeometryCall) {
    // The sprites share ten positions from -4.5 to 4.5 and overlap heavily; the number of quads
    // matters here, not the picture.
    for (int i = 0; i < 5000; ++i) Add({static_cast<float>(i % 10) - 4.5f, 0, 0}, kRed);
    renderer->DrawSprites(store);
    EXPECT_EQ(renderer->stats().geometryCalls, 1);
    EXPECT_EQ(renderer->stats().quads, 5000);
}

TEST_F(RendererTest, HigherOrderDrawsOnTop) {
    // Blue is created first, so drawing in creation order would leave red on top; its higher order
    // has to win.
    store[Add({0, 0, 0}, kBlue)].order = 1;
    Add({0, 0, 0}, kRed);
    renderer->DrawSprites(store);
    ExpectColor(kBlue, At(50, 50));
}

TEST_F(RendererTest, OnlyListedSpritesAreDrawn) {
    Add({0, 0, 0}, kRed);
    const SpriteHandle green = Add({3, 3, 0}, kGreen);
    // The list holds slot indices of the store, not handles.
    const uint32_t only[] = {green.index};
    renderer->DrawSprites(store, only);
    ExpectColor(kBack, At(50, 50));
    ExpectColor(kGreen, At(80, 20));
}

TEST_F(RendererTest, CellGridDrawsOneTexelPerCell) {
    // Four cells by four, the bottom-left cell centred on world (-1.5, -1.5).
    CellGrid grid(4, 4, {-1.5f, -1.5f});
    // Cell (0, 0) is the bottom-left one, and the unset cells keep their empty value.
    grid.at(0, 0) = CellGrid::Pack(kGreen);
    grid.at(3, 3) = CellGrid::Pack(kRed);
    renderer->DrawCellGrid(grid);
    // The cell spans world -2..-1 on both axes, which is pixels 30..40 across and 60..70 down,
    // with its centre at (35, 65).
    ExpectColor(kGreen, At(35, 65));  // world (-1.5, -1.5)
    ExpectColor(kRed, At(65, 35));    // world (1.5, 1.5)
    ExpectColor(kBack, At(45, 55));   // an empty cell stays transparent
    ExpectColor(kBack, At(10, 10));   // outside the grid
    // Nearest filtering: a cell's edge is sharp.
    ExpectColor(kGreen, At(39, 61));
    // Two pixels on from (39, 61) both cell borders are crossed, into an empty cell; blending
    // between texels would leave some green here.
    ExpectColor(kBack, At(41, 59));
    EXPECT_EQ(renderer->stats().gridDraws, 1);
}

TEST_F(RendererTest, ScreenshotRoundTripsThroughPng) {
    Add({0, 0, 0}, kRed);
    renderer->DrawSprites(store);
    enginetest::TempDir dir;
    const std::string path = dir.path() + "/shot.png";
    ASSERT_TRUE(renderer->SavePng(path));
    const auto loaded = Image::LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 100);
    ExpectColor(kRed, loaded->PixelFromTop(50, 50));
    ExpectColor(kBack, loaded->PixelFromTop(2, 2));
}

TEST_F(RendererTest, TextPutsInkOnTheFrame) {
    if (!renderer->hasFont()) GTEST_SKIP() << "no font on this system";
    // Latin digits and the game's Chinese texts alike.
    for (const char* text : {"+1250", "禅模式"}) {
        renderer->BeginFrame(kBack);
        // Each text gets a fresh frame and a fresh read; otherwise the second would be judged by
        // the pixels of the first.
        image.reset();
        // The returned width has to exceed 20 pixels, so text that is silently skipped fails
        // before any pixel is counted.
        EXPECT_GT(renderer->DrawText(text, {50, 30}, 24, {1, 1, 1, 1}, TextAlign::Center), 20) << text;
        int lit = 0;
        for (int y = 25; y < 60; ++y)
            for (int x = 0; x < 100; ++x) lit += At(x, y).r > 0.5f;
        EXPECT_GT(lit, 20) << text;
    }
}

// A turned quad of the right half of a 2048-texel texture (red up to texel 1536, blue after),
// centred on the frame: large ones overflowed the software rasteriser's texel arithmetic.
TEST_F(RendererTest, ATurnedQuadOfAnySizeSamplesItsTexture) {
    constexpr int kSide = 2048;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // i / 4 is the pixel number, and its remainder by kSide is the column.
        const bool blue = (i / 4) % kSide >= 1536;
        rgba[i] = blue ? 0 : 255;
        rgba[i + 1] = 0;
        rgba[i + 2] = blue ? 255 : 0;
    }
    UiTexture texture = renderer->CreateTexture(kSide, kSide, rgba.data());
    ASSERT_TRUE(texture);
    const float angle = 0.5f, c = std::cos(angle), s = std::sin(angle);
    for (const float side : {720.0f, 2400.0f, 100000.0f}) {
        SCOPED_TRACE(side);
        renderer->BeginFrame(kBack);
        image.reset();
        // Maps the square -1..1 to the frame: turned by 0.5 radians, scaled to half the side and
        // centred on pixel (50, 50).
        const auto corner = [&](float x, float y) {
            return Vec2{50 + (x * c - y * s) * side / 2, 50 + (x * s + y * c) * side / 2};
        };
        // The texture range 0.5..1 covers columns 1024..2048, so the change of colour at 1536
        // falls exactly on the quad's centre.
        renderer->DrawQuad(texture, {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)},
                           {0.5f, 0}, {1, 1}, {1, 1, 1, 1});
        // The frame is inside the quad; along the quad's own x axis it is red before the
        // middle, blue after (too little of the texture to tell on the largest).
        for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}})
            EXPECT_GT(std::max(At(x, y).r, At(x, y).b), 0.9f) << x << "," << y;
        // At side 100000 the 1024 columns spread so far that 30 pixels cover about 0.3 of a texel,
        // too little to leave the border. At 2400 they still cover about 13.
        if (side > 10000) continue;
        // A step of 30 pixels along the turned x axis: 30 * 0.878 and 30 * 0.479 are cut to 26 and
        // 14.
        const int dx = static_cast<int>(30 * c), dy = static_cast<int>(30 * s);
        ExpectColor(kRed, At(50 - dx, 50 - dy));
        ExpectColor(kBlue, At(50 + dx, 50 + dy));
    }
    renderer->DestroyTexture(texture);
}

TEST(RendererAspect, DrawsInACentredAreaOfTheGivenShape) {
    RendererOptions o;
    o.backend = RenderBackend::Offscreen;
    o.width = 200;
    o.height = 100;
    // Width over height: with a height of 100 the area is 100 * 0.5 = 50 pixels wide, and the
    // reported size and the read-back image cover that area instead of the full 200.
    o.aspect = 0.5f;
    auto r = Renderer::Create(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width(), 50);
    EXPECT_EQ(r->height(), 100);
    Camera cam;
    cam.orthographicSize = 5;  // world -2.5..2.5 across the 50 pixels
    SpriteStore store;
    store[store.Create()].tint = kRed;
    r->BeginFrame(kBack);
    r->SetCamera(cam);
    r->DrawSprites(store);
    const auto image = r->ReadPixels();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 50);
    // The sprite sits around the middle of the area, pixel 25. Near the left edge the background
    // shows, whose red is 0.
    EXPECT_NEAR(image->PixelFromTop(25, 50).r, 1, 0.01f);
    EXPECT_NEAR(image->PixelFromTop(2, 50).r, 0, 0.01f);
}

// With this backend the same calls have to be accepted without a frame behind them: reading and
// saving report failure, and text reports a width of 0.
TEST(RendererNone, DrawsNothingAndSavesNothing) {
    RendererOptions o;
    o.backend = RenderBackend::None;
    auto r = Renderer::Create(o);
    ASSERT_TRUE(r);
    SpriteStore store;
    store[store.Create()].tint = kRed;
    r->BeginFrame(kBack);
    r->DrawSprites(store);
    r->DrawCellGrid(CellGrid(2, 2, {}));
    EXPECT_FALSE(r->ReadPixels());
    EXPECT_FALSE(r->SavePng("/nonexistent/never.png"));
    EXPECT_EQ(r->DrawText("x", {}, 10, kRed), 0);
}

TEST(RendererCreate, RefusesAnEmptySize) {
    RendererOptions o;
    o.backend = RenderBackend::Offscreen;
    // One zero side is enough to be refused, and the caller must get a reason along with the empty
    // result.
    o.width = 0;
    std::string error;
    EXPECT_FALSE(Renderer::Create(o, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine

// A cell's colour bytes round as lroundf does, at every float around each half step, for
// values outside 0..1 and for NaN.
TEST(CellGridPack, RoundsEachChannelAsLroundDoes) {
    const auto reference = [](float v) {
        return static_cast<uint8_t>(std::lround(engine::Clamp01(v) * 255.0f));
    };
    std::vector<float> values = {-1.0f, -0.0f, 0.0f, 1e-30f, 1.0f, 1.5f, 0.49999997f / 255.0f,
                                 std::numeric_limits<float>::quiet_NaN()};
    for (int k = 0; k < 256; ++k) {
        float v = (static_cast<float>(k) + 0.5f) / 255.0f;
        for (int step = 0; step < 8; ++step) v = std::nextafter(v, 0.0f);
        for (int step = 0; step < 16; ++step, v = std::nextafter(v, 2.0f)) values.push_back(v);
    }
    for (const float v : values) {
        const uint32_t packed = engine::CellGrid::Pack({v, 0, 1, v});
        EXPECT_EQ(packed & 0xFFu, reference(v)) << v;
        EXPECT_EQ(packed >> 24, reference(v)) << v;
    }
}
