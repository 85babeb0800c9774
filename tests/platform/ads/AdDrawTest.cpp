/*
 * Draws the ads over a plainly coloured frame in an offscreen renderer and judges them by the
 * pixels read back. A test moves the ad clock, takes a frame and compares points or areas with the
 * game's colour or with an earlier frame. The last test needs no renderer: it steps two sand clips
 * directly and compares their grain counts.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdFixture.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/HouseClip.h"
#include "platform/ads/VideoPanel.h"
#include "platform/engine/Renderer.h"

namespace ads {
namespace {

constexpr engine::Color kGame{0, 0.5f, 0, 1};  // what the game drew before the ads

class AdDrawTest : public AdFixture {
protected:
    // The base SetUp creates the sdk that InitOk needs, so it runs first. The target has the size
    // of kArea, 216 × 468, so layout rectangles can be used as pixel positions without scaling.
    void SetUp() override {
        AdFixture::SetUp();
        engine::RendererOptions o;
        o.backend = engine::RenderBackend::Offscreen;
        o.width = static_cast<int>(kArea.w);
        o.height = static_cast<int>(kArea.h);
        std::string error;
        renderer = engine::Renderer::Create(o, &error);
        ASSERT_TRUE(renderer) << error;
        InitOk();
    }
    // Clears to the game's colour, so a pixel that no ad touched still equals kGame. It does not
    // move the clock; call Advance first to see a later moment.
    engine::Image Frame() {
        renderer->BeginFrame(kGame);
        sdk->Draw(*renderer, kArea);
        return *renderer->ReadPixels();
    }
    // The tolerance absorbs rounding in the stored image: in 8 bits, 0.5 would come back as about
    // 0.502.
    static bool Same(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
               std::abs(a.b - b.b) < 0.01f;
    }
    // Pixels of `r` whose colour differs from the one at its top-left corner.
    static int Varied(const engine::Image& img, engine::Rect r) {
        const engine::Color base = img.PixelFromTop(static_cast<int>(r.x), static_cast<int>(r.y));
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                n += Same(img.PixelFromTop(x, y), base) ? 0 : 1;
        return n;
    }

    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(AdDrawTest, TheVideoPanelCoversTheGameAndItsClipMoves) {
    EXPECT_TRUE(Same(Frame().PixelFromTop(5, 5), kGame));  // nothing shown, nothing drawn
    LoadVideo();
    sdk->ShowVideo(settings.videoPlacementId);
    Advance(1);
    const engine::Image early = Frame();
    const engine::Rect clip = VideoClipRect(kArea);
    // Two opposite corners and a point low in the middle, so a panel that leaves an edge free is
    // noticed.
    for (const engine::Vec2 p :
         {engine::Vec2{2, 2}, engine::Vec2{213, 465}, engine::Vec2{108, 440}})
        EXPECT_FALSE(Same(early.PixelFromTop(static_cast<int>(p.x), static_cast<int>(p.y)), kGame));
    const int grainsEarly = Varied(early, clip);
    EXPECT_GT(grainsEarly, 0);
    Advance(4);
    EXPECT_GT(Varied(Frame(), clip), grainsEarly);  // the sand piles up

    // The close button turns bright on the end card.
    const engine::Rect close = VideoCloseButtonRect(kArea);
    // Taken 5 s into the clip, one pixel inside the button's corner.
    const engine::Color playing =
        Frame().PixelFromTop(static_cast<int>(close.x + 1), static_cast<int>(close.y + 1));
    // A full clip length on top of those 5 s is certain to pass the end, and the end card stays
    // until it is closed.
    Advance(settings.videoSeconds);
    const engine::Color finished =
        Frame().PixelFromTop(static_cast<int>(close.x + 1), static_cast<int>(close.y + 1));
    EXPECT_FALSE(Same(playing, finished));
}

TEST_F(AdDrawTest, TheBannerSitsAtTheBottomOfThePhoneArea) {
    sdk->LoadBanner(settings.bannerPlacementId, {});
    Advance(settings.bannerLoadSeconds);
    sdk->ShowBanner(settings.bannerPlacementId, BannerPosition::Bottom);
    Advance(2);
    // At 1/5 scale the banner is 192 × 30, its left edge at (216 - 192) / 2 = 12 and its top at
    // 468 - 30 = 438. The points below lie on either side of these edges.
    const engine::Rect b = BannerRect(sdk->banner(), kArea);
    // 960 × 150 of the 1080 × 2340 screen, centred along the bottom edge.
    EXPECT_FLOAT_EQ(b.w, 192);
    EXPECT_FLOAT_EQ(b.h, 30);
    EXPECT_FLOAT_EQ(b.x, 12);
    EXPECT_FLOAT_EQ(b.y + b.h, kArea.h);
    const engine::Image img = Frame();
    EXPECT_FALSE(Same(img.PixelFromTop(100, 460), kGame));  // inside
    EXPECT_TRUE(Same(img.PixelFromTop(100, 430), kGame));   // above it
    EXPECT_TRUE(Same(img.PixelFromTop(5, 460), kGame));     // beside it
    EXPECT_GT(Varied(img, b), 0);
}

// Both clips run for 30 s, one in 120 steps of 0.25 s and one in 60 of 0.5 s, so equal counts mean
// the step length does not matter here. The upper bound is 1296 of 2160 cells.
TEST(HouseClip, SameSeedSameFramesAndThePileDrains) {
    HouseClip a(36, 60), b(36, 60);
    a.Restart(7);
    b.Restart(7);
    for (int i = 0; i < 120; ++i) a.Advance(0.25f);
    for (int i = 0; i < 60; ++i) b.Advance(0.5f);
    EXPECT_EQ(a.grains(), b.grains());
    EXPECT_GT(a.grains(), 0);
    EXPECT_LT(a.grains(), 36 * 60 * 6 / 10);  // 30 s of pouring would fill it; it drains
}

}  // namespace
}  // namespace ads
