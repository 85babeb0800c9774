/*
 * Gives a grain its behaviour in the well: falling, moving with the group, pulsing under a skill,
 * spreading a mark over its colour region and bursting on the way out. The grain's x and y must
 * agree with its cell in the grid, so MoveCell and FallTo change both. Highlight changes set a
 * flag and list the grain, and Update later starts or ends the pulse. A burst takes the sprite off
 * its cell; when its move ends, FinishDelete frees the cell and parks the grain.
 */
#include "game/SandBlock.h"

#include <cmath>

#include "game/SandContext.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

constexpr engine::Color kWhite = engine::Color::White();

// Pulse tints: a darker and a brighter version of the grain's colour, alpha included.
std::array<engine::Color, 2> PulseColors(engine::Color c) { return {c - 0.1f, c * 1.4f + 0.2f}; }

engine::Color RGB255(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1};
}

}  // namespace

SandBlock::SandBlock(SandContext& sand) : sand_(sand) {
    spriteRenderer = sand_.scene->sprites().Create();
    // A new grain starts hidden; it shows once it first comes down to the visible rows.
    sprite().visible = false;
}

engine::Sprite& SandBlock::sprite() {
    // Whatever changes the sprite may change how the grain's cell is drawn.
    if (sandGrid) sandGrid->MarkChanged(x, y);
    return sand_.scene->sprites()[spriteRenderer];
}

const engine::Sprite& SandBlock::sprite() const { return sand_.scene->sprites()[spriteRenderer]; }

void SandBlock::SetTint(engine::Color c) { sprite().tint = c; }

void SandBlock::RebuildColors() { colors = PulseColors(color); }

void SandBlock::MoveSprite(float dx, float dy) {
    engine::Vec3& p = sprite().position;
    p.x += dx;
    p.y += dy;
}

// Tells the grid only while the cell holds this very grain. SetPos does not place the grain, so
// without the check it could relabel another one standing at (x, y).
void SandBlock::RefreshCell() {
    if (sandGrid && SandGrid::Inside(x, y) && sandGrid->at(x, y) == this) sandGrid->Refresh(x, y, kind());
}

void SandBlock::SetInGroup(bool value) {
    inGroup_ = value;
    RefreshCell();
}

bool SandBlock::isStacked() const {
    return sandGrid && SandGrid::Inside(x, y) && sandGrid->at(x, y) == this &&
           sandGrid->stacked(x, y);
}

void SandBlock::CheckUpdate() {
    if (inGroup_ || colorType_ == Config::ColorTYPE::Static) return;
    const int32_t nx = FallTarget(*sandGrid, x, y);
    if (nx >= 0) FallTo(nx);
    else sandGrid->MarkStacked(x, y);
}

// Release empties the old cell only if this grain still holds it, so a group mate that has already
// moved in is kept. The target is not tested: Set replaces whatever is there. The sprite's step is
// worked out before x and y change.
void SandBlock::MoveCell(int32_t nx, int32_t ny) {
    sandGrid->Release(x, y, this);
    MoveSprite(static_cast<float>(nx - x), static_cast<float>(ny - y));
    x = nx;
    y = ny;
    sandGrid->Set(x, y, *this, kind());
}

engine::Vec3 SandBlock::Position() const {
    return onCell ? engine::Vec3{static_cast<float>(x), static_cast<float>(y), 0} : sprite().position;
}

void SandBlock::SyncSprite() {
    if (onCell) sprite().position = {static_cast<float>(x), static_cast<float>(y), 0};
}

// Describes the grain without entering it in the grid or moving its sprite. sandGrid is set first
// because SetTint and RefreshCell both use it.
void SandBlock::SetPos(int32_t px, int32_t py, Config::ColorTYPE type, float r, float g, float b,
                       float a) {
    sandGrid = &sand_.grid;
    x = px;
    y = py;
    color = {r, g, b, a};
    SetTint(color);
    colorType_ = type;
    RebuildColors();
    RefreshCell();
}

void SandBlock::SetPosAndPosition(int32_t px, int32_t py) {
    x = px;
    y = py;
    sprite().position = {static_cast<float>(px), static_cast<float>(py), 0};
}

void SandBlock::SetColor(Config::ColorTYPE ct) {
    colorType_ = ct;
    color = sand_.PaletteColor(0, ct);
    SetTint(color);
    RebuildColors();
    RefreshCell();
}

// A group mate in the target cell blocks the step too, so with des 1 the lower grains of a column
// have to go first. The result tells group membership, not whether the grain moved.
bool SandBlock::CheckGroupUpdate(int32_t des) {
    if (inGroup_ && y > 0 && SandGrid::Inside(x, y - des) && !sandGrid->at(x, y - des))
        MoveCell(x, y - des);
    return inGroup_;
}

void SandBlock::goDonePos(int32_t des) {
    if (des == 0 || !inGroup_) return;
    MoveCell(x, y - des);
}

// Counts the free way down to the nearest settled or Static grain, looking through group mates.
// From y = 10 with settled sand at row 6 it is 10 - 1 - 6 = 3, the rows 7 to 9; with nothing below
// it is y, which ends on row 0.
int32_t SandBlock::GetHeightOfDone() const {
    for (int32_t k = y - 1; k >= 0; --k) {
        const SandBlock* other = sandGrid->at(x, k);
        if (other && (!other->inGroup_ || other->colorType_ == Config::ColorTYPE::Static))
            return y - 1 - k;
    }
    return y;
}

// Tests the end cell alone, not the cells on the way. At x = 2 a moveX of -5 gives newMoveX = -2
// and tests column 0. Group mates do not block; a grain already at that wall refuses the move.
bool SandBlock::CheckBlockMoveBy(int32_t moveX, int32_t& newMoveX) const {
    newMoveX = moveX;
    int32_t tx = x + moveX;
    // A move past a wall is shortened to reach it. The wall cell is then tested like any
    // other target: moving into a loose grain there would overwrite it in the grid.
    if (tx < 0) {
        if (x == 0) return false;
        newMoveX = -x;
        tx = 0;
    } else if (tx > SandGrid::width - 1) {
        if (x == SandGrid::width - 1) return false;
        newMoveX = SandGrid::width - 1 - x;
        tx = SandGrid::width - 1;
    }
    const SandBlock* other = sandGrid->at(tx, y);
    return !other || other->inGroup_;
}

void SandBlock::BlockMoveBy(engine::Vec3 v) {
    const auto dx = static_cast<int32_t>(v.x);
    const auto dy = static_cast<int32_t>(v.y);
    if (dx == 0 && dy == 0) return;
    MoveCell(x + dx, y + dy);
}

void SandBlock::PickColor() {
    bePick = true;
    SetTint(color * 1.4f + 0.2f);
    ListForUpdate();
}

void SandBlock::ReturnPickColor() {
    bePick = false;
    ListForUpdate();
}

// The routine idles while colorAni is false and is kept between highlights, so it is started only
// if there is none. reSetColorAni makes a running one drop its current leg.
void SandBlock::RestartColorAni() {
    colorAni = true;
    if (!PickColorCor) PickColorCor = sand_.scene->routines().Start(PickColorRoutine(), this);
    reSetColorAni = true;
    colorIndex = 0;
    ListForUpdate();
}

// colorAni is left set if the pulse was on. It then differs from bePick, so the grain is listed
// and Update restores its plain tint.
void SandBlock::StopPickColorCor() {
    if (PickColorCor) sand_.scene->routines().Stop(PickColorCor);
    PickColorCor = {};
    bePick = false;
    ListForUpdate();
}

// Each pass fades from one pulse tint to the other; at elapsedTime 0.25 of 0.5 it is halfway.
// duration must stay above zero, or the loop would spin without yielding a frame.
engine::Routine SandBlock::PickColorRoutine() {
    for (;;) {
        if (!colorAni) {
            co_await engine::NextFrame{};
            continue;
        }
        const engine::Color from = colors[static_cast<size_t>(colorIndex)];
        const engine::Color to = colors[static_cast<size_t>((colorIndex + 1) % 2)];
        elapsedTime = 0;
        while (elapsedTime < duration) {
            // Leaving early still flips colorIndex below. After a restart has set it to 0, the
            // next leg begins at colors[1], the bright tint that PickColor shows.
            if (!colorAni || reSetColorAni) {
                reSetColorAni = false;
                break;
            }
            SetTint(engine::Lerp(from, to, engine::Clamp01(elapsedTime / duration)));
            elapsedTime += engine::Time::deltaTime;
            co_await engine::NextFrame{};
        }
        colorIndex = (colorIndex + 1) % 2;
    }
}

// Writes inGroup_ without RefreshCell and does not free the cell. The cell has to be released
// beforehand, because afterwards x and y are 0 and no longer lead to it.
void SandBlock::ResetSand() {
    beShow = false;
    sprite().visible = false;
    inGroup_ = beCalc = beMatch = bePick = false;
    if (PickColorCor) sand_.scene->routines().Stop(PickColorCor);
    PickColorCor = {};
    colorAni = false;
    onCell = true;
    // Ends the grain's current life: animations started in it stop acting on it.
    ++life;
    SetPosAndPosition(0, 0);
}

void SandBlock::ListForUpdate() {
    if (listedForUpdate || inPool || !NeedsUpdate() || !sand_.toUpdate) return;
    listedForUpdate = true;
    sand_.toUpdate(*this);
}

void SandBlock::Update() {
    // A grain not shown yet keeps beShow false here, so NeedsUpdate still holds and a later update
    // can show it once it is low enough.
    if (y > Config::visibleHeight) return;
    if (!beShow) {
        sprite().visible = true;
        beShow = true;
    }
    if (bePick && !colorAni) {
        RestartColorAni();
    } else if (!bePick && colorAni) {
        colorAni = false;
        SetTint(color);
    }
}

// ---- clear search and fills ----

bool SandBlock::CheckMatch() {
    // Searches depth first and succeeds at the first grain in the rightmost column; where to start
    // is up to the caller. The beCalc marks stay, so a second call from an explored grain returns
    // false at once. After a success the region may be only partly marked, while FindMatch marks
    // it whole.
    if (beCalc || colorType_ == Config::ColorTYPE::Static) return false;
    std::vector<SandBlock*>& stack = sand_.searchStack;
    std::vector<SandBlock*>& marked = sand_.calcMarked;
    const SandGrid& g = *sandGrid;
    const Config::ColorTYPE ct = colorType_;
    stack.clear();
    stack.push_back(this);
    beCalc = true;
    marked.push_back(this);
    while (!stack.empty()) {
        SandBlock* b = stack.back();
        stack.pop_back();
        if (b->x == SandGrid::width - 1) return true;
        // Neighbours in the order left, right, below, above.
        SandBlock* n[4] = {b->x > 0 ? g.at(b->x - 1, b->y) : nullptr,
                           b->x < SandGrid::width - 1 ? g.at(b->x + 1, b->y) : nullptr,
                           b->y > 0 ? g.at(b->x, b->y - 1) : nullptr,
                           b->y < SandGrid::height - 1 ? g.at(b->x, b->y + 1) : nullptr};
        // Pushed in reverse so that the left neighbour is explored first.
        for (int k = 3; k >= 0; --k) {
            SandBlock* o = n[k];
            if (o && !o->beCalc && o->colorType_ == ct) {
                // Marked when pushed rather than when popped, so a grain reached from two sides is
                // stacked once.
                o->beCalc = true;
                marked.push_back(o);
                stack.push_back(o);
            }
        }
    }
    return false;
}

namespace {

// Marks the one-colour region of `start` with `mark`, calling `onMark` for each grain. With
// `settledOnly` the region leaves out the falling group's grains.
template <class OnMark>
void FillRegion(SandBlock& start, std::vector<SandBlock*>& stack, bool SandBlock::*mark,
                bool settledOnly, OnMark onMark) {
    if (start.*mark || start.colorType() == Config::ColorTYPE::Static || (settledOnly && start.inGroup()))
        return;
    const SandGrid& g = *start.sandGrid;
    const Config::ColorTYPE ct = start.colorType();
    // CheckMatch and the other fills share this stack, so onMark must not start another search.
    stack.clear();
    start.*mark = true;
    onMark(start);
    stack.push_back(&start);
    while (!stack.empty()) {
        SandBlock* b = stack.back();
        stack.pop_back();
        SandBlock* n[4] = {g.Get(b->x - 1, b->y), g.Get(b->x + 1, b->y), g.Get(b->x, b->y - 1),
                           g.Get(b->x, b->y + 1)};
        for (int k = 3; k >= 0; --k) {
            SandBlock* o = n[k];
            if (o && !(o->*mark) && o->colorType() == ct && !(settledOnly && o->inGroup())) {
                o->*mark = true;
                onMark(*o);
                stack.push_back(o);
            }
        }
    }
}

}  // namespace

void SandBlock::FindMatch() {
    FillRegion(*this, sand_.searchStack, &SandBlock::beMatch, false, [](SandBlock&) {});
}

void SandBlock::FindPick() {
    // PickColor sets bePick itself; the fill sets it first so the grain is not pushed twice.
    FillRegion(*this, sand_.searchStack, &SandBlock::bePick, false, [](SandBlock& b) { b.PickColor(); });
}

void SandBlock::MarkSettledRegion(bool SandBlock::*mark) {
    // The mark may be the highlight itself.
    FillRegion(*this, sand_.searchStack, mark, true, [](SandBlock& b) { b.ListForUpdate(); });
}

// ---- delete animations ----

void SandBlock::FinishDelete(uint32_t startedLife) {
    // A changed life means the grain has been reset since the burst began, and its present cell is
    // not this burst's to free. Release needs x and y, so it comes before toPool.
    if (life != startedLife || inPool) return;
    if (sandGrid) sandGrid->Release(x, y, this);
    sand_.toPool(*this);
}

// Throws the sprite in a random direction and fades it out. ResetSand does not stop these tweens,
// so their getters and setters check the life they were started in.
void SandBlock::Burst(float delay, float distance, engine::Ease moveEase, bool scaleAndTint) {
    // From here on the animation moves the sprite, starting from the cell.
    SyncSprite();
    onCell = false;
    engine::Scene& scene = *sand_.scene;
    engine::TweenRunner& tw = scene.tweens();
    engine::Random& rnd = scene.random();
    const uint32_t myLife = life;
    const auto alive = [this, myLife] { return life == myLife; };

    engine::Vec3 d = rnd.InsideUnitSphere();
    const float len = d.Length();
    // A vector too short to normalise becomes zero, and the grain then fades on the spot.
    d = len > 1e-5f ? d * (1.0f / len) : engine::Vec3{};
    const engine::Vec3 target = look().position + d * distance;

    if (scaleAndTint) {
        const float tintTime = rnd.Range(0.1f, 0.4f);
        const float endScale = rnd.Range(0, 2) == 0 ? 1.0f : 2.0f;
        tw.To([this, alive] { return alive() ? look().tint : engine::Color{}; },
              [this, alive](engine::Color c) {
                  if (!alive()) return;
                  engine::Color& t = sprite().tint;
                  t = {c.r, c.g, c.b, t.a};  // the alpha belongs to the fade below
              },
              color, tintTime)
            .SetDelay(delay);
        tw.To([this, alive] { return alive() ? look().scale : 1.0f; },
              [this, alive](float s) {
                  if (alive()) sprite().scale = s;
              },
              endScale, 0.4f)
            .SetDelay(delay);
    }
    tw.To([this, alive] { return alive() ? look().position : engine::Vec3{}; },
          [this, alive](engine::Vec3 p) {
              if (alive()) sprite().position = p;
          },
          target, 0.4f)
        .SetDelay(delay)
        .SetEase(moveEase)
        .OnComplete([this, myLife] { FinishDelete(myLife); });
    tw.To([this, alive] { return alive() ? look().tint.a : 0.0f; },
          [this, alive](float a) {
              if (alive()) sprite().tint.a = a;
          },
          0.0f, 0.4f)
        .SetDelay(delay)
        .SetEase(engine::Ease::InQuad);
}

void SandBlock::Flash(float delay) {
    const uint32_t myLife = life;
    sand_.scene->tweens()
        .To([this, myLife] { return life == myLife ? look().tint : engine::Color{}; },
            [this, myLife](engine::Color c) {
                if (life == myLife) sprite().tint = c;
            },
            kWhite, 0.15f)
        .SetDelay(delay);
}

// Both delays grow with the column, so the clear sweeps from left to right with the flash ahead:
// column 50 flashes at 0.2 and bursts at 0.5.
void SandBlock::gotoMatch(float /*offTime*/) {
    const auto col = static_cast<float>(x);
    Flash(col * 0.004f);
    Burst(col * 0.01f, 25.0f, engine::Ease::OutCubic, true);
}

// Grains that burst later flash earlier: with alltime 1, offtime 0.2 flashes at 0.24, but offtime
// 0.8 already at 0.06.
void SandBlock::gotoDelBoom(float offtime, float alltime) {
    Flash((alltime - offtime) * 0.3f);
    const auto dist = static_cast<float>(sand_.scene->random().Range(20, 25));
    Burst(offtime, dist, engine::Ease::OutQuad, true);
}

void SandBlock::gotoDelOther(float offtime) {
    Flash(offtime * 0.1f);
    const auto dist = static_cast<float>(sand_.scene->random().Range(20, 25));
    Burst(offtime, dist, engine::Ease::OutQuad, true);
}

void SandBlock::gotoDel() {
    static const std::array<engine::Color, 6> kFire = {
        RGB255(255, 255, 220), RGB255(247, 255, 14), RGB255(247, 255, 14),
        RGB255(247, 255, 14),  RGB255(254, 106, 8),  RGB255(218, 1, 3)};
    engine::Scene& scene = *sand_.scene;
    const float delay = static_cast<float>(x) * 0.01f;
    const engine::Color fire = kFire[static_cast<size_t>(scene.random().Range(0, 6))];
    const uint32_t myLife = life;
    // The fire tint is set when the burst starts: a zero-length tween after the delay.
    scene.tweens()
        .To([this, myLife, fire](float) {
                // Keeps the current alpha, which Burst's fade is driving at the same time.
                if (life == myLife) SetTint({fire.r, fire.g, fire.b, look().tint.a});
            },
            0.0f, 1.0f, 0.0f)
        .SetDelay(delay);
    // scaleAndTint is off because its tint tween would turn the fire colour back into the grain's
    // own.
    Burst(delay, 25.0f, engine::Ease::OutQuad, false);
}

// inPool keeps a grain from being parked twice. The cell is freed first, while x and y still name
// it.
void SandBlock::gotoDelImmediately() {
    if (inPool) return;
    if (sandGrid) sandGrid->Release(x, y, this);
    sand_.toPool(*this);
}
