#include "app/WellView.h"

#include <algorithm>
#include <bit>
#include <string>

#include "app/GameWorld.h"
#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "services/CameraFit.h"
#include "services/ComboTips.h"
#include "services/ScoreTips.h"

namespace {

using engine::Color;
using engine::ColoredRect;
using engine::TextAlign;

constexpr Color kBackground{0.075f, 0.085f, 0.13f, 1};
constexpr Color kWellInside{0.11f, 0.125f, 0.18f, 1};
constexpr Color kWall{0.27f, 0.30f, 0.42f, 1};
constexpr Color kLimitLine{0.93f, 0.36f, 0.38f, 0.85f};
constexpr Color kShadow{0, 0, 0, 0.55f};
// DrawEffects picks the entry by a tip's position in comboTips, so that list must not grow longer
// than this one.
constexpr std::array<Color, 5> kComboColors = {{{0.55f, 0.9f, 0.6f, 1},
                                                {0.45f, 0.8f, 1, 1},
                                                {1, 0.85f, 0.35f, 1},
                                                {1, 0.55f, 0.3f, 1},
                                                {1, 0.4f, 0.75f, 1}}};
// The sizes in DrawEffects are written for this width and scaled to the real one: at 540 output
// pixels the factor is 0.5, so a 130 caption is drawn at 65.
constexpr float kDesignWidth = 1080;

// Text with a soft drop shadow, readable over sand of any colour.
void ShadowText(engine::Renderer& r, const std::string& text, engine::Vec2 pos, float size,
                Color color, TextAlign align, const engine::TextAnimator* anim = nullptr,
                float scale = 1) {
    // The offset grows with the text but stays at least one pixel: size 130 gives 6.5, size 10
    // gives 1 instead of 0.5.
    const float off = std::max(1.0f, size * 0.05f);
    Color shadow = kShadow;
    // Lets the shadow fade along with its text: at text alpha 0.5 it is 0.275.
    shadow.a *= color.a;
    r.DrawText(text, {pos.x + off, pos.y + off}, size, shadow, align, anim, scale);
    r.DrawText(text, pos, size, color, align, anim, scale);
}

}  // namespace

WellView::WellView(GameWorld& world)
    : world_(world), cells_(Config::width, Config::height, {0, 0}) {}

void WellView::Prepare() {
    bool changed = true;
    if (repackEveryFrame_ || !CanFollowChanges()) {
        Repack();
    } else {
        GrowTo(world_.scene.sprites().all().size());
        changed = RedrawChanged() || !added_.empty();
    }
    round_ = world_.logic->sandGrid.ForgetChanges();
    aliveCount_ = world_.scene.sprites().AliveCount();
    packed_ = true;
    // No cell and no sprite changed: the list stands (the renderer skips what is not drawn).
    if (changed) MergeListed();
}

bool WellView::CanFollowChanges() const {
    if (!packed_ || world_.logic->sandGrid.changeRound() != round_) return false;
    // Sprites only made since: they are listed. A destroyed one or a reused slot: redo all.
    const engine::SpriteStore& store = world_.scene.sprites();
    const size_t size = store.all().size(), alive = store.AliveCount();
    return size >= spriteCount_ && alive >= aliveCount_ &&
           size - spriteCount_ == alive - aliveCount_;
}

void WellView::Repack() {
    const engine::SpriteStore& store = world_.scene.sprites();
    const size_t count = store.all().size();
    cells_.Clear();
    cellSprite_.assign(cells_.texels.size(), kNone);
    texelsOf_.assign(count, 0);
    isListed_.assign(count, 0);
    listed_.clear();
    added_.clear();
    spriteCount_ = 0;
    GrowTo(count);  // every sprite listed; those that go into the texture drop out at the merge
    const uint8_t* kinds = world_.logic->sandGrid.kinds();
    for (int32_t x = 0; x < SandGrid::width; ++x)
        for (int32_t y = 0; y < SandGrid::height; ++y)
            if (kinds[SandGrid::Index(x, y)] != SandGrid::kEmpty) Redraw(x, y);
}

void WellView::GrowTo(size_t sprites) {
    if (sprites <= spriteCount_) return;
    texelsOf_.resize(sprites, 0);
    isListed_.resize(sprites, 0);
    for (size_t i = spriteCount_; i < sprites; ++i) List(static_cast<uint32_t>(i));
    spriteCount_ = sprites;
}

bool WellView::RedrawChanged() {
    const SandGrid& grid = world_.logic->sandGrid;
    bool any = false;
    for (int32_t x = 0; x < SandGrid::width; ++x) {
        const ColumnBits rows = grid.changed(x);  // a copy: redrawing may mark the column
        any = any || rows.any();
        for (int i = 0; i < ColumnBits::kWords; ++i) {
            for (uint64_t w = rows.w[static_cast<size_t>(i)]; w; w &= w - 1)
                Redraw(x, i * 64 + std::countr_zero(w));
        }
    }
    return any;
}

void WellView::Redraw(int32_t x, int32_t y) {
    const size_t texel =
        static_cast<size_t>(SandGrid::height - 1 - y) * SandGrid::width + static_cast<size_t>(x);
    uint32_t& drawn = cellSprite_[texel];
    if (drawn != kNone) {
        if (--texelsOf_[drawn] == 0) List(drawn);
        drawn = kNone;
    }
    cells_.texels[texel] = 0;
    const SandGrid& grid = world_.logic->sandGrid;
    if (grid.kinds()[SandGrid::Index(x, y)] == SandGrid::kEmpty) return;
    SandBlock* grain = grid.at(x, y);
    if (!grain) return;
    const uint32_t index = grain->spriteRenderer.index;
    const auto& sprites = world_.scene.sprites().all();
    if (index >= sprites.size()) return;
    const engine::Sprite& s = sprites[index];
    // Only an opaque, unscaled grain exactly on its own cell fits one texel.
    const bool atCell = grain->onCell || (s.position.x == static_cast<float>(x) &&
                                          s.position.y == static_cast<float>(y));
    if (!s.Drawn() || s.scale != 1 || s.tint.a < 1 || !atCell) {
        grain->SyncSprite();  // drawn as a sprite: it needs its cell as its position
        List(index);
        return;
    }
    cells_.texels[texel] = engine::CellGrid::Pack(s.tint);
    drawn = index;
    ++texelsOf_[index];
}

void WellView::List(uint32_t sprite) {
    added_.push_back(sprite);  // sorted out at the merge: most grains that leave a texel take another
}

void WellView::MergeListed() {
    const auto& sprites = world_.scene.sprites().all();
    size_t kept = 0;
    for (const uint32_t i : added_) {
        if (isListed_[i] || texelsOf_[i] > 0) continue;
        isListed_[i] = 1;
        added_[kept++] = i;
    }
    added_.resize(kept);
    if (!std::is_sorted(added_.begin(), added_.end())) std::sort(added_.begin(), added_.end());
    merged_.clear();
    offCell_.clear();
    const auto keep = [&](uint32_t i) {
        const engine::Sprite& s = sprites[i];
        if (!s.alive || !s.active || texelsOf_[i] > 0) {
            isListed_[i] = 0;  // listed again when it leaves the texture or its cell changes
            return;
        }
        merged_.push_back(i);
        if (s.Drawn()) offCell_.push_back(i);
    };
    size_t a = 0, b = 0;
    while (a < listed_.size() || b < added_.size()) {
        if (b == added_.size() || (a < listed_.size() && listed_[a] < added_[b]))
            keep(listed_[a++]);
        else
            keep(added_[b++]);
    }
    listed_.swap(merged_);
    added_.clear();
}

void WellView::Draw(engine::Renderer& r) {
    r.BeginFrame(kBackground);
    // The well's box stays still under the game screen's frame; only what is in it moves
    // with the camera's shakes and zooms, so the walls never show inside the frame.
    const CameraFit* fit = world_.cameraFit;
    // Without a fit or its main camera the box uses the scene camera too, and then moves with the
    // sand.
    r.SetCamera(fit && fit->mainCam ? fit->Resting() : world_.scene.camera());
    DrawWell(r);
    r.SetCamera(world_.scene.camera());
    r.DrawCellGrid(cells_);
    r.DrawSprites(world_.scene.sprites(), offCell_);
    DrawEffects(r);
}

void WellView::DrawWell(engine::Renderer& r) const {
    // The same every frame: laid out once.
    static const std::vector<ColoredRect> rects = [] {
        constexpr float w = Config::width, h = Config::visibleHeight, t = 1.5f;
        std::vector<ColoredRect> all = {
            {{-0.5f, -0.5f, w, h}, kWellInside},
            {{-0.5f - t, -0.5f - t, t, h + t}, kWall},
            {{w - 0.5f, -0.5f - t, t, h + t}, kWall},
            {{-0.5f - t, -0.5f - t, w + 2 * t, t}, kWall},
        };
        // The limit: a grain of a landing group above this line ends the game.
        for (float x = -0.5f; x < w - 0.5f; x += 3.5f)
            all.push_back({{x, h - 0.5f, std::min(2.0f, w - 0.5f - x), 0.5f}, kLimitLine});
        return all;
    }();
    r.FillWorldRects(rects);
}

engine::Vec2 WellView::KeepInWell(engine::Vec2 p, float half, float size, float margin,
                                  const engine::Camera& cam, float outputHeight) {
    // The well's corners on the screen (y up), then in output pixels (y down).
    const engine::Vec3 low = cam.WorldToScreenPoint({-0.5f, -0.5f, 0});
    const engine::Vec3 high =
        cam.WorldToScreenPoint({Config::width - 0.5f, Config::visibleHeight - 0.5f, 0});
    // The range for the text's centre: with walls at 100 and 500, half 80 and margin 10 it is 190
    // to 410, so a centre at 120 moves to 190.
    const float left = low.x + half + margin, right = high.x - half - margin;
    const float top = outputHeight - high.y + size + margin, bottom = outputHeight - low.y - margin;
    // std::clamp needs its upper bound to be no less than the lower one. A text too big for the
    // well would break that, so the bound is raised and the text is pinned at the left or top
    // limit.
    return {std::clamp(p.x, left, std::max(left, right)),
            std::clamp(p.y, top, std::max(top, bottom))};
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
            // On a 1080x1920 canvas and a 540x960 output, (270, 480) becomes x = 0.75 * 540 = 405
            // and y = 0.25 * 960 = 240.
            p = {(p.x / score->canvas->x + 0.5f) * static_cast<float>(r.width()),
                 (0.5f - p.y / score->canvas->y) * static_cast<float>(r.height())};
        } else {
            p.y = static_cast<float>(r.height()) - p.y;
        }
        const float size = 78 * u;
        p = KeepInWell(p, r.MeasureText(score->text, size) / 2, size, 12 * u, world_.scene.camera(),
                       static_cast<float>(r.height()));
        // KeepInWell works with the baseline, so one size is taken off to get the text's upper
        // edge, which the clamp has kept below the well's top.
        ShadowText(r, score->text, {p.x, p.y - size}, size, {1, 0.95f, 0.6f, 1}, TextAlign::Center,
                   &score->animator);
    }
}
