#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameWorld.h"
#include "app/Screenshot.h"
#include "app/WellView.h"
#include "game/GameLogicMain.h"
#include "game/ItemSkillCtrl.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/Log.h"
#include "services/CameraFit.h"
#include "services/SaveData.h"
#include "platform/engine/TempDir.h"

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

// ---- the changed cells against a repack of every cell ----

// What one frame of the well draws: the texels, then every quad's sprite, and every few frames
// the rendered pixels.
struct WellFrame {
    std::vector<uint32_t> texels;
    std::vector<float> quads;  // per off-cell sprite: its slot, position, scale and tint
    std::vector<float> pixels;
    bool operator==(const WellFrame&) const = default;
};

WellFrame Capture(GameWorld& world, const WellView& view, engine::Renderer* renderer) {
    WellFrame f;
    f.texels = view.cells().texels;
    const auto& sprites = world.scene.sprites().all();
    for (const uint32_t i : view.offCell()) {
        const engine::Sprite& s = sprites[i];
        f.quads.insert(f.quads.end(), {static_cast<float>(i), s.position.x, s.position.y, s.scale,
                                       s.tint.r, s.tint.g, s.tint.b, s.tint.a});
    }
    if (renderer) {
        const auto image = renderer->ReadPixels();
        for (int y = 0; image && y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                const engine::Color c = image->PixelFromTop(x, y);
                f.pixels.insert(f.pixels.end(), {c.r, c.g, c.b});
            }
    }
    return f;
}

// A scripted game on a fixed seed and frame time, with each way the drawing of a cell can change:
// clears bursting, grains falling from above the visible rows into sight, Static sand, a skill's
// pulsing preview, a bomb, a colour change, a save and its resume, a loss and a rebirth in fire
// colours, and a new game over the old one.
std::vector<WellFrame> PlayScript(bool repackEveryFrame) {
    using C = Config::ColorTYPE;
    const enginetest::TempDir dir;  // the save's folder
    GameWorldOptions worldOptions;
    worldOptions.dataDir = dir.path();
    GameWorld world(worldOptions);
    EXPECT_TRUE(world.ok()) << world.error();
    world.Step(0);
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::Offscreen;
    options.width = 180;
    options.height = 390;
    const auto renderer = engine::Renderer::Create(options);
    WellView view(world);
    view.SetRepackEveryFrame(repackEveryFrame);
    GameLogicMain& logic = *world.logic;
    const auto put = [&](int32_t x, int32_t y, C c) {
        const engine::Color col =
            c == C::Static ? engine::Color{0.5f, 0.5f, 0.5f, 1} : world.group->PaletteColor(0, c);
        logic.CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a).SetInGroup(false);
    };
    const auto newGame = [&] {
        logic.GameStart(Config::GameType::Normal, false);
        for (int32_t x = 0; x < Config::width; ++x) {
            for (int32_t y = 0; y < 40; ++y)
                put(x, y,
                    x >= 30 && x < 34 && y < 3 ? C::Static : static_cast<C>((x / 8 + y / 6) % 3));
            for (int32_t y = 40; y < 43; ++y) put(x, y, C::Purple);  // clears at the first tick
            for (int32_t y = 165; y < 170; y += 2) put(x, y, static_cast<C>(x % 3));
        }
    };
    logic.SetSkillBagSave({101, 102, 103});
    newGame();
    std::vector<WellFrame> frames;
    for (int frame = 0; frame < 900; ++frame) {
        ItemSkillCtrl& skills = *world.skills;
        switch (frame) {
            case 150:
                skills.PickSkill(Config::SkillType::CircleBoom);
                skills.PickItem(20.5f, 10.5f);
                break;
            case 180:
                skills.PickItem(40.5f, 20.5f);
                break;
            case 210:
                skills.ApplyItem(40.5f, 20.5f);
                skills.ApplySkill(0);
                break;
            case 300:
                skills.PickSkill(Config::SkillType::ColorChangeRed);
                skills.PickItem(60.5f, 12.5f);
                break;
            case 330:
                skills.ApplyItem(60.5f, 12.5f);
                skills.ApplySkill(0);
                break;
            case 420:
                EXPECT_TRUE(SaveData::SaveDataCreate(Config::GameType::Normal));
                logic.GameSave();
                break;
            case 440: {
                const auto save = SaveData::LoadSaveData(Config::GameType::Normal);
                EXPECT_TRUE(save);
                if (save) logic.GameStartWithSave(*save, Config::GameType::Normal);
                break;
            }
            case 520:  // sand up to the limit: the next landing loses
                for (int32_t x = 0; x < Config::width; ++x)
                    for (int32_t y = 0; y < Config::visibleHeight; ++y)
                        if (!logic.sandGrid.at(x, y))
                            put(x, y, static_cast<C>((x / 5 + y / 7) % 3));
                break;
            case 700:
                logic.GameRebirth();
                break;
            case 800:
                logic.GameAbanden();
                newGame();
                break;
        }
        world.Step(1.0f / 60.0f);
        view.Prepare();
        const bool render = renderer && frame % 25 == 0;
        if (render) view.Draw(*renderer);
        frames.push_back(Capture(world, view, render ? renderer.get() : nullptr));
    }
    EXPECT_GT(logic.score, 0);  // the laid band cleared
    return frames;
}

TEST(WellViewFrames, TheChangedCellsDrawWhatARepackOfEveryCellDraws) {
    const engine::Log::Capture quiet;
    const std::vector<WellFrame> full = PlayScript(true);
    const std::vector<WellFrame> changed = PlayScript(false);
    ASSERT_EQ(full.size(), changed.size());
    size_t most = 0;  // the rebirth bursts thousands of grains at once
    for (const WellFrame& f : full) most = std::max(most, f.quads.size() / 8);
    EXPECT_GT(most, 4000u);
    for (size_t k = 0; k < full.size(); ++k) {
        ASSERT_EQ(full[k].texels, changed[k].texels) << "texels differ at frame " << k;
        ASSERT_EQ(full[k].quads, changed[k].quads) << "quads differ at frame " << k;
        ASSERT_EQ(full[k].pixels, changed[k].pixels) << "pixels differ at frame " << k;
    }
}

}  // namespace
