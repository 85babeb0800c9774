#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameWorld.h"
#include "app/Screenshot.h"
#include "app/WellView.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "platform/engine/TempDir.h"
#include "services/CameraFit.h"

namespace {

class WellViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok()) << world.error();
        world.Step(0);
    }
    SandBlock& Put(int32_t x, int32_t y) {
        SandBlock& g =
            world.logic->CreateNewSandBlock(x, y, Config::ColorTYPE::Green, 0.2f, 0.8f, 0.4f, 1);
        g.SetInGroup(false);
        g.sprite().visible = true;
        return g;
    }
    bool OffCell(const SandBlock& g) const {
        const auto& list = view.offCell();
        return std::find(list.begin(), list.end(), g.spriteRenderer.index) != list.end();
    }

    GameWorld world;
    WellView view{world};
};

TEST_F(WellViewTest, GrainsOnTheirCellsGoToTheTextureTheRestToQuads) {
    SandBlock& settled = Put(3, 4);
    SandBlock& scaled = Put(10, 0);
    scaled.sprite().scale = 0.5f;
    SandBlock& fading = Put(11, 0);
    fading.sprite().tint.a = 0.5f;
    SandBlock& moved = Put(12, 0);
    moved.onCell = false;  // as an animation that moves the sprite does
    moved.sprite().position.x += 0.3f;
    SandBlock& hidden = Put(13, 0);
    hidden.sprite().visible = false;
    view.Prepare();

    EXPECT_EQ(view.cells().at(3, 4), engine::CellGrid::Pack(settled.sprite().tint));
    EXPECT_FALSE(OffCell(settled));
    for (const SandBlock* g : {&scaled, &fading, &moved}) {
        EXPECT_EQ(view.cells().at(g->x, g->y), 0u);
        EXPECT_TRUE(OffCell(*g));
    }
    EXPECT_EQ(view.cells().at(13, 0), 0u);
    EXPECT_FALSE(OffCell(hidden));
}

TEST_F(WellViewTest, AFallenGrainDrawnAsASpriteIsDrawnAtItsCell) {
    SandBlock& g = Put(20, 10);
    for (int k = 0; k < 3; ++k) g.CheckUpdate();  // the tick leaves the sprite where it was
    ASSERT_EQ(g.y, 7);
    g.sprite().tint.a = 0.5f;  // no longer fits a texel
    view.Prepare();
    EXPECT_TRUE(OffCell(g));
    EXPECT_EQ(g.sprite().position, (engine::Vec3{20, 7, 0}));
}

TEST_F(WellViewTest, ScreenshotIsADesignSizedPng) {
    Put(40, 0);
    enginetest::TempDir dir;
    const std::string path = dir.File("shot.png");
    ASSERT_TRUE(RenderScreenshot(world, path));
    const auto image = engine::Image::LoadPng(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1080);
    EXPECT_EQ(image->height(), 2340);
}

// A clear shakes the camera by a whole cell and a bomb pulses its zoom; the well's box stays under
// the game screen's frame (its window x 90..990 in output pixels), so no wall shows inside it.
TEST_F(WellViewTest, TheWallsStayOutsideTheWellWhileTheCameraShakes) {
    CameraFit& fit = *world.cameraFit;
    ASSERT_TRUE(fit.mainCam);
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::Offscreen;
    options.width = 1080;
    options.height = 2340;
    const auto renderer = engine::Renderer::Create(options);
    ASSERT_TRUE(renderer);
    const engine::Camera rest = fit.Resting();
    struct Case {
        float dx, zoom;
    };
    for (const Case c : {Case{-1, 1}, Case{1, 1}, Case{0, 1.02f}}) {  // the zoom swings past its size
        fit.mainCam->position = rest.position + engine::Vec3{c.dx, 0, 0};
        fit.mainCam->orthographicSize = rest.orthographicSize * c.zoom;
        view.Prepare();
        view.Draw(*renderer);
        const auto image = renderer->ReadPixels();
        ASSERT_TRUE(image);
        for (const int x : {95, 985}) {
            const engine::Color inside = image->PixelFromTop(x, 1000);
            EXPECT_NEAR(inside.r, 0.11f, 0.01f) << "x " << x << " moved " << c.dx << " zoom " << c.zoom;
            EXPECT_NEAR(inside.b, 0.18f, 0.01f) << "x " << x << " moved " << c.dx << " zoom " << c.zoom;
        }
    }
}

TEST_F(WellViewTest, ScreenshotIntoAMissingFolderFails) {
    EXPECT_FALSE(RenderScreenshot(world, "/nonexistent-folder/shot.png"));
}

}  // namespace

namespace {

// The points of a clear at the left wall (and at the floor, or above the well) are moved just
// enough to be read whole inside the well; points well inside stay where they are.
TEST(ScorePopupTest, KeepsTheWholeNumberInsideTheWell) {
    GameWorld world;
    const engine::Camera& cam = world.scene.camera();  // the game's framing at 1080 x 2340
    const float half = 100, size = 78, margin = 12, h = 2340;
    // The well's window: x 90..990, y 236..2037 in output pixels.
    struct Case {
        engine::Vec2 at, want;
    };
    for (const Case& c : {Case{{95, 1000}, {202, 1000}}, Case{{1000, 1000}, {878, 1000}},
                          Case{{500, 2300}, {500, 2024.25f}}, Case{{500, 100}, {500, 326.25f}},
                          Case{{500, 1000}, {500, 1000}}}) {
        const engine::Vec2 p = WellView::KeepInWell(c.at, half, size, margin, cam, h);
        EXPECT_NEAR(p.x, c.want.x, 0.5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(p.y, c.want.y, 0.5f) << c.at.x << "," << c.at.y;
    }
}

}  // namespace
