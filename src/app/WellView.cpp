#include "app/WellView.h"

#include <algorithm>
#include <string>

#include "app/GameWorld.h"
#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "services/ComboTips.h"
#include "services/ScoreTips.h"

namespace {

using engine::Color;
using engine::ColoredRect;
using engine::Rect;
using engine::TextAlign;

constexpr Color kBackground{0.075f, 0.085f, 0.13f, 1};
constexpr Color kWellInside{0.11f, 0.125f, 0.18f, 1};
constexpr Color kWall{0.27f, 0.30f, 0.42f, 1};
constexpr Color kLimitLine{0.93f, 0.36f, 0.38f, 0.85f};
constexpr Color kPanel{0.14f, 0.16f, 0.23f, 1};
constexpr Color kText{0.95f, 0.96f, 1, 1};
constexpr Color kTextDim{0.6f, 0.64f, 0.76f, 1};
constexpr Color kShadow{0, 0, 0, 0.55f};
constexpr std::array<Color, 5> kComboColors = {{{0.55f, 0.9f, 0.6f, 1},
                                                {0.45f, 0.8f, 1, 1},
                                                {1, 0.85f, 0.35f, 1},
                                                {1, 0.55f, 0.3f, 1},
                                                {1, 0.4f, 0.75f, 1}}};
constexpr float kDesignWidth = 1080;

// Text with a soft drop shadow, readable over sand of any colour.
void ShadowText(engine::Renderer& r, const std::string& text, engine::Vec2 pos, float size,
                Color color, TextAlign align, const engine::TextAnimator* anim = nullptr,
                float scale = 1) {
    const float off = std::max(1.0f, size * 0.05f);
    Color shadow = kShadow;
    shadow.a *= color.a;
    r.DrawText(text, {pos.x + off, pos.y + off}, size, shadow, align, anim, scale);
    r.DrawText(text, pos, size, color, align, anim, scale);
}

}  // namespace

WellView::WellView(GameWorld& world)
    : world_(world), cells_(Config::width, Config::height, {0, 0}) {}

void WellView::Prepare() {
    cells_.Clear();
    offCell_.clear();
    const auto& sprites = world_.scene.sprites().all();
    inTexture_.assign(sprites.size(), 0);
    const SandGrid& grid = world_.logic->sandGrid;
    const uint8_t* kinds = grid.kinds();
    for (int32_t x = 0; x < SandGrid::width; ++x) {
        for (int32_t y = 0; y < SandGrid::height; ++y) {
            if (kinds[SandGrid::Index(x, y)] == SandGrid::kEmpty) continue;
            SandBlock* grain = grid.at(x, y);
            if (!grain) continue;
            const uint32_t index = grain->spriteRenderer.index;
            if (index >= sprites.size()) continue;
            const engine::Sprite& s = sprites[index];
            // Only an opaque, unscaled grain exactly on its own cell fits one texel.
            const bool atCell = grain->onCell || (s.position.x == static_cast<float>(x) &&
                                                  s.position.y == static_cast<float>(y));
            if (!s.Drawn() || s.scale != 1 || s.tint.a < 1 || !atCell) {
                grain->SyncSprite();  // drawn as a sprite: it needs its cell as its position
                continue;
            }
            cells_.at(x, y) = engine::CellGrid::Pack(s.tint);
            inTexture_[index] = 1;
        }
    }
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].Drawn() && !inTexture_[i]) offCell_.push_back(static_cast<uint32_t>(i));
}

void WellView::Draw(engine::Renderer& r, const Overlay& overlay) {
    r.BeginFrame(kBackground);
    r.SetCamera(world_.scene.camera());
    DrawWell(r);
    r.DrawCellGrid(cells_);
    r.DrawSprites(world_.scene.sprites(), offCell_);
    DrawEffects(r);
    DrawHud(r, overlay);
}

void WellView::DrawWell(engine::Renderer& r) const {
    constexpr float w = Config::width, h = Config::visibleHeight, t = 1.5f;
    std::vector<ColoredRect> rects = {
        {{-0.5f, -0.5f, w, h}, kWellInside},
        {{-0.5f - t, -0.5f - t, t, h + t}, kWall},
        {{w - 0.5f, -0.5f - t, t, h + t}, kWall},
        {{-0.5f - t, -0.5f - t, w + 2 * t, t}, kWall},
    };
    // The limit: a grain of a landing group above this line ends the game.
    for (float x = -0.5f; x < w - 0.5f; x += 3.5f)
        rects.push_back({{x, h - 0.5f, std::min(2.0f, w - 0.5f - x), 0.5f}, kLimitLine});
    r.FillWorldRects(rects);
}

void WellView::DrawGroup(engine::Renderer& r, const BockGroupType& g, Rect box, float alpha) const {
    const auto type = static_cast<size_t>(g.groupType);
    if (type >= world_.group->BockItems.size()) return;
    const auto& pixels = world_.group->BockItems[type].pixelColors;  // [column][row from top]
    constexpr int kCell = 8;  // image pixels per block of the shape
    int cols = static_cast<int>(pixels.size()) / kCell;
    int rows = cols > 0 ? static_cast<int>(pixels[0].size()) / kCell : 0;
    if (cols <= 0 || rows <= 0) return;
    std::vector<std::pair<int, int>> blocks;
    for (int c = 0; c < cols; ++c)
        for (int rr = 0; rr < rows; ++rr)
            if (pixels[static_cast<size_t>(c * kCell + kCell / 2)]
                      [static_cast<size_t>(rr * kCell + kCell / 2)]
                          .a > 0)
                blocks.push_back({c, rr});
    // Quarter turns clockwise, as the falling group turns.
    for (int k = 0; k < ((g.rotateCount % 4) + 4) % 4; ++k) {
        for (auto& [c, rr] : blocks) {
            const int nc = rows - 1 - rr, nr = c;
            c = nc;
            rr = nr;
        }
        std::swap(cols, rows);
    }
    const float cell = std::min(box.w / 4.0f, box.h / 4.0f);
    const float x0 = box.x + (box.w - cell * static_cast<float>(cols)) / 2;
    const float y0 = box.y + (box.h - cell * static_cast<float>(rows)) / 2;
    const auto colorIndex = static_cast<size_t>(g.color);
    Color tint = colorIndex < Config::ColorNext.size() ? Config::ColorNext[colorIndex] : kText;
    tint.a = alpha;
    const float gap = std::max(1.0f, cell * 0.08f);
    std::vector<ColoredRect> quads;
    for (const auto& [c, rr] : blocks) {
        const Rect cellRect{x0 + static_cast<float>(c) * cell + gap / 2,
                            y0 + static_cast<float>(rr) * cell + gap / 2, cell - gap, cell - gap};
        quads.push_back({cellRect, tint});
        // A lighter top edge gives the blocks a little depth.
        quads.push_back(
            {{cellRect.x, cellRect.y, cellRect.w, cellRect.h * 0.22f}, {1, 1, 1, 0.22f * alpha}});
    }
    r.FillRects(quads);
}

void WellView::DrawHud(engine::Renderer& r, const Overlay& overlay) const {
    const float u = static_cast<float>(r.width()) / kDesignWidth;
    const auto px = [u](float x, float y, float w, float h) {
        return Rect{x * u, y * u, w * u, h * u};
    };
    // Hold on the left, score in the middle, next queue on the right.
    const Rect hold = px(36, 70, 210, 210);
    const Rect next = px(744, 70, 300, 210);
    r.FillRects(std::vector<ColoredRect>{{hold, kPanel}, {next, kPanel}});
    ShadowText(r, "HOLD", {hold.x + hold.w / 2, 24 * u}, 34 * u, kTextDim, TextAlign::Center);
    ShadowText(r, "NEXT", {next.x + next.w / 2, 24 * u}, 34 * u, kTextDim, TextAlign::Center);
    ShadowText(r, "SCORE", {540 * u, 40 * u}, 36 * u, kTextDim, TextAlign::Center);
    ShadowText(r, std::to_string(world_.logic->score), {540 * u, 90 * u}, 110 * u, kText,
               TextAlign::Center);

    const SandGroupCtrl& group = *world_.group;
    if (group.holdGroup) {
        const float pad = 30 * u;
        DrawGroup(r, *group.holdGroup,
                  {hold.x + pad, hold.y + pad, hold.w - 2 * pad, hold.h - 2 * pad},
                  group.newHold ? 0.35f : 1.0f);
    }
    // The first of the queue comes next: drawn larger, the others after it.
    float x = next.x + 12 * u;
    size_t i = 0;
    for (const BockGroupType& g : group.groupQue) {
        const float size = (i == 0 ? 120 : 72) * u;
        DrawGroup(r, g, {x, next.y + (next.h - size) / 2, size, size}, i == 0 ? 1.0f : 0.7f);
        x += size + 10 * u;
        if (++i == 3) break;
    }

    if (overlay.keyHints)
        ShadowText(
            r, "\u2190 \u2192 move   \u2191 turn   \u2193 faster   Space drop   C hold   Esc pause",
            {540 * u, static_cast<float>(r.height()) - 70 * u}, 30 * u, kTextDim,
            TextAlign::Center);
    if (overlay.paused || overlay.gameOver) {
        r.FillRect({0, 0, static_cast<float>(r.width()), static_cast<float>(r.height())},
                   {0.02f, 0.03f, 0.06f, 0.6f});
        const float mid = static_cast<float>(r.height()) * 0.42f;
        ShadowText(r, overlay.gameOver ? "GAME OVER" : "PAUSED", {540 * u, mid}, 120 * u, kText,
                   TextAlign::Center);
        ShadowText(r, overlay.gameOver ? "Enter: new game" : "Esc: resume",
                   {540 * u, mid + 160 * u}, 48 * u, kTextDim, TextAlign::Center);
    }
}

void WellView::DrawEffects(engine::Renderer& r) const {
    const float u = static_cast<float>(r.width()) / kDesignWidth;
    for (size_t rank = 0; rank < world_.comboTips.size(); ++rank) {
        const ComboTips* tip = world_.comboTips[rank];
        if (!tip || !tip->shown()) continue;
        ShadowText(r, tip->text, {540 * u, static_cast<float>(r.height()) * 0.36f}, 130 * u,
                   kComboColors[rank], TextAlign::Center, &tip->animator, tip->scale);
    }
    const ScoreTips* score = world_.scoreTips;
    if (score && score->animator.visible()) {
        // Canvas units (centre origin, y up) or screen pixels (y up) to output pixels.
        engine::Vec2 p{score->position.x, score->position.y};
        if (score->canvas) {
            p = {(p.x / score->canvas->x + 0.5f) * static_cast<float>(r.width()),
                 (0.5f - p.y / score->canvas->y) * static_cast<float>(r.height())};
        } else {
            p.y = static_cast<float>(r.height()) - p.y;
        }
        const float size = 78 * u;
        // Keep the whole number on the screen at the wall.
        const float half = r.MeasureText(score->text, size) / 2;
        p.x = std::clamp(p.x, half + 12 * u,
                         std::max(half + 12 * u, static_cast<float>(r.width()) - half - 12 * u));
        ShadowText(r, score->text, {p.x, p.y - size}, size, {1, 0.95f, 0.6f, 1}, TextAlign::Center,
                   &score->animator);
    }
}
