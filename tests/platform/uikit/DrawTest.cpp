#include <gtest/gtest.h>

#include "platform/engine/Renderer.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

using engine::Color;

// The Screen item drawn full screen off-screen at half size (540 x 1170 pixels).
class DrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::RendererOptions o;
        o.backend = engine::RenderBackend::Offscreen;
        o.width = 540;
        o.height = 1170;
        std::string error;
        renderer = engine::Renderer::Create(o, &error);
        ASSERT_TRUE(renderer) << error;
        window = ShowWindow("Screen");
        screen = window->contentPane();
    }
    void Draw() {
        renderer->BeginFrame({0, 0, 0, 1});
        ui.Draw(*renderer);
        image = renderer->ReadPixels();
    }
    // The pixel under a root point.
    Color At(Vec2 p) const { return image->PixelFromTop(static_cast<int>(p.x / 2), static_cast<int>(p.y / 2)); }
    static void Near(Color want, Color got) {
        EXPECT_NEAR(want.r, got.r, 0.02f);
        EXPECT_NEAR(want.g, got.g, 0.02f);
        EXPECT_NEAR(want.b, got.b, 0.02f);
    }
    std::unique_ptr<engine::Renderer> renderer;
    std::shared_ptr<uikit::Window> window;
    uikit::Component* screen = nullptr;
    std::optional<engine::Image> image;
    static constexpr Color kBg{0x20 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1};
    static constexpr Color kButton{0x30 / 255.0f, 0x80 / 255.0f, 1, 1};
    static constexpr Color kRed{200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1};
};

TEST_F(DrawTest, ShapesImagesAndNineSlicesLandWhereTheLayoutSays) {
    Draw();
    EXPECT_EQ(ui.scale(), 0.5f);
    Near(kBg, At({50, 2000}));
    Near(kButton, At({110, 460}));
    Near(kBg, At({101, 401}));  // outside the rounded corner
    // The 64 x 64 frame stretched to 300 x 100: its 16-unit border keeps its width.
    Near(kRed, At({106, 2106}));
    Near({1, 1, 1, 1}, At({250, 2150}));
    Near(kRed, At({394, 2150}));
    Near({1, 1, 1, 1}, At({380, 2150}));
    // The loader's green dot, fitted into its 100 x 100 box.
    Near({0, 200 / 255.0f, 0, 1}, At({850, 150}));
    EXPECT_LT(renderer->stats().geometryCalls, 40);
}

// Scaled by an object to a size that puts the inner edges between pixels (as a pulsing
// button is), the nine pieces still meet: no background shows across or down the frame.
TEST_F(DrawTest, NineSlicesMeetWithoutAGapAtAnyScale) {
    auto* frame = screen->GetChild("Frame");  // 300 x 100 at (100, 2100), 16-unit border
    for (const float scale : {1.37f, 0.83f, 1.5f, 1.0f}) {
        frame->SetScale(scale, scale);
        Draw();
        const float w = 300 * scale, h = 100 * scale;
        int gaps = 0;
        for (float x = 104; x < 100 + w - 4; x += 2) gaps += At({x, 2100 + h / 2}).r < 0.5f;
        for (float y = 2104; y < 2100 + h - 4; y += 2) gaps += At({250, y}).r < 0.5f;
        EXPECT_EQ(gaps, 0) << "scale " << scale;
    }
}

TEST_F(DrawTest, APictureFirstShownLaterJoinsAPageAlreadyUploaded) {
    Draw();  // the pages' textures now hold what this frame drew
    auto* icon = screen->GetChild<uikit::Loader>("Icon");
    icon->SetUrl("ui://Demo/half");  // 40 x 20, blue then yellow, fitted as 100 x 50
    Draw();
    Near({0, 0, 1, 1}, At({820, 150}));
    Near({1, 1, 0, 1}, At({880, 150}));
    icon->SetGrayed(true);
    Draw();
    const Color grey = At({880, 150});
    EXPECT_NEAR(grey.r, grey.b, 0.02f);
    EXPECT_GT(grey.r, 0.5f);
}

TEST_F(DrawTest, TextIsDrawnAndGreyedElementsLoseTheirColour) {
    if (!renderer->hasFont()) GTEST_SKIP() << "no font on this system";
    Draw();
    int lit = 0;
    for (float y = 100; y < 170; y += 2)
        for (float x = 100; x < 400; x += 2) lit += At({x, y}).r > 0.7f;
    EXPECT_GT(lit, 40);
    screen->GetChild("ButtonOk")->SetGrayed(true);
    Draw();
    const Color grey = At({110, 460});
    EXPECT_NEAR(grey.r, grey.b, 0.02f);
    EXPECT_NEAR(grey.g, grey.b, 0.02f);
}

// Letters the main font lacks come from the fallback fonts: an emoji in its own colours (not
// tinted by the text's), a chess knight in the text's colour; the variation selector after
// the heart takes no room.
TEST_F(DrawTest, EmojiAndSymbolsTheFontLacksAreDrawnFromFallbackFonts) {
    if (!renderer->hasFont() || engine::Renderer::FindFallbackFonts().empty())
        GTEST_SKIP() << "no fallback fonts on this system";
    auto text = std::make_shared<uikit::TextField>();
    uikit::TextStyle style;
    style.fontSize = 80;
    style.color = {0.1f, 0.9f, 0.2f, 1};  // green
    text->SetStyle(style);
    text->SetText("\xF0\x9F\x98\x80\xE2\x99\x9E\xE2\x9D\xA4\xEF\xB8\x8F");  // grinning face,
                                                                            // knight, heart + VS16
    text->SetPosition(100, 1300);
    screen->AddChild(text);
    Draw();
    int yellow = 0, red = 0, inked = 0;
    const float letter = text->width() / 3;  // three letters of about the same width
    for (float y = 1300; y < 1300 + text->height(); y += 2)
        for (float x = 100; x < 100 + text->width(); x += 2) {
            const Color c = At({x, y});
            const int which = static_cast<int>((x - 100) / letter);
            yellow += which == 0 && c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
            inked += which == 1 && c.g > 0.7f && c.r < 0.3f && c.b < 0.4f;
            red += which == 2 && c.r > 0.7f && c.g < 0.3f;
        }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(inked, 20);
    EXPECT_GT(red, 100);
    auto plain = std::make_shared<uikit::TextField>();
    plain->SetStyle(style);
    plain->SetText("\xE2\x9D\xA4");
    auto selected = std::make_shared<uikit::TextField>();
    selected->SetStyle(style);
    selected->SetText("\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D");  // and a zero-width joiner
    EXPECT_GT(plain->width(), 40);
    EXPECT_FLOAT_EQ(selected->width(), plain->width());
}

TEST_F(DrawTest, ADisabledButtonWithADisabledPageShowsThatPageInColour) {
    auto tab = Make<uikit::Button>("Tab");
    tab->SetPosition(700, 2150);
    screen->AddChild(tab);
    tab->SetEnabled(false);
    screen->GetChild("ButtonOk")->SetEnabled(false);  // no such page: drawn grey
    Draw();
    EXPECT_EQ(tab->GetController("button")->selectedPage(), "disabled");
    Near({1, 0x80 / 255.0f, 0, 1}, At({850, 2210}));
    const Color grey = At({110, 460});
    EXPECT_NEAR(grey.r, grey.b, 0.02f);
    tab->SetEnabled(true);
    Draw();
    Near(kButton, At({850, 2210}));
}

TEST_F(DrawTest, AListCutsItsItemsAtItsEdges) {
    auto* list = screen->GetChild<uikit::List>("ListItems");
    list->SetVirtual();
    list->SetNumItems(20);  // items 5 and 6 reach below the list's 600 units
    Draw();
    Near({0x33 / 255.0f, 0x33 / 255.0f, 0x33 / 255.0f, 1}, At({1000, 1500}));
    Near(kBg, At({1000, 1650}));
}

TEST_F(DrawTest, TheModalLayerDimsWhatIsBelowTheModalWindow) {
    ui.settings().modalLayerColor = {0, 0, 0, 0.8f};
    auto dialog = ShowWindow("Dialog", true);
    dialog->Center();
    Draw();
    Near(kBg * 0.2f + 0.0f, At({50, 2000}));
    Near({1, 1, 1, 1}, At({540, 1000}));  // the dialog itself is not dimmed
}

// Everything of the screen under a modal dialog is dimmed by the layer, whatever it is drawn
// with (pictures, nine-slices, shapes, text, a list, a button scaled by its own animation):
// away from the dialog every pixel is the layer's share of what was there.
TEST_F(DrawTest, EveryPixelOfTheScreenUnderAModalDialogIsDimmed) {
    ui.settings().modalLayerColor = {0, 0, 0, 0.8f};
    screen->GetChild("ButtonOk")->SetScale(1.05f, 1.05f);
    screen->GetChild<uikit::List>("ListItems")->SetNumItems(8);
    Draw();
    const engine::Image bare = *image;
    auto dialog = ShowWindow("Dialog", true);
    dialog->Center();
    Draw();
    const uikit::Rect over = dialog->BoundsInRoot();
    int compared = 0, lit = 0;
    for (int y = 0; y < bare.height(); y += 3)
        for (int x = 0; x < bare.width(); x += 3) {
            const Vec2 at{static_cast<float>(x * 2), static_cast<float>(y * 2)};
            if (at.x >= over.x - 4 && at.x < over.x + over.w + 4 && at.y >= over.y - 4 &&
                at.y < over.y + over.h + 4)
                continue;
            const Color was = bare.PixelFromTop(x, y), now = image->PixelFromTop(x, y);
            ++compared;
            lit += now.r > was.r * 0.2f + 0.02f || now.g > was.g * 0.2f + 0.02f ||
                   now.b > was.b * 0.2f + 0.02f;
        }
    EXPECT_GT(compared, 20000);
    EXPECT_EQ(lit, 0);
}

TEST_F(DrawTest, TheRootFollowsThePhoneAreaAndTouchesFollowIt) {
    engine::RendererOptions o;
    o.backend = engine::RenderBackend::Offscreen;
    o.width = 432;
    o.height = 936;
    auto small = engine::Renderer::Create(o);
    ASSERT_TRUE(small);
    small->BeginFrame({0, 0, 0, 1});
    ui.Draw(*small);
    EXPECT_FLOAT_EQ(ui.scale(), 0.4f);
    EXPECT_EQ(ui.rootSize(), (Vec2{1080, 2340}));
    // A screen pixel (y up from the bottom) names the root point under it.
    const Vec2 p = ui.ScreenToRoot({44, 936 - 164});
    EXPECT_NEAR(p.x, 110, 0.01);
    EXPECT_NEAR(p.y, 410, 0.01);
    int clicks = 0;
    screen->GetChild("ButtonOk")->onClick.Add([&] { ++clicks; });
    scene.input().Inject({0, engine::TouchPhase::Began, {44, 936 - 164}});
    Frame();
    scene.input().Inject({0, engine::TouchPhase::Ended, {44, 936 - 164}});
    Frame();
    EXPECT_EQ(clicks, 1);
    const auto shot = small->ReadPixels();
    Near(kButton, shot->PixelFromTop(44, 184));
}

}  // namespace
}  // namespace uikittest
