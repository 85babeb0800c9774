// One sand grain: a coloured sprite in exactly one cell of the well. Grains are pooled and
// never destroyed; `life` counts how often a grain has been returned to the pool, so that a
// burst animation started in one life never acts on the grain's next life. A grain reaches
// the well, the palette, its scene and its pool through the sand context it is made with.
#pragma once

#include <array>
#include <cstdint>

#include "game/Config.h"
#include "game/SandGrid.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteStore.h"

struct SandContext;

class SandBlock {
    // First, beside the cell and the sprite handle: a falling grain touches one cache line.
    SandContext& sand_;

public:
    explicit SandBlock(SandContext& sand);
    SandBlock(const SandBlock&) = delete;
    SandBlock& operator=(const SandBlock&) = delete;

    int32_t x = 0;
    int32_t y = 0;
    engine::SpriteHandle spriteRenderer;
    // The grain is drawn on its cell: the sand tick leaves the sprite's position alone and
    // Position() is the cell. Cleared while an animation moves the sprite itself.
    bool onCell = true;
    bool inPool = false;
    bool beCalc = false;
    bool beMatch = false;
    // Changed through PickColor, ReturnPickColor and StopPickColorCor (or a region fill), which
    // list the grain for the pool's update when the pulse has to follow.
    bool bePick = false;
    bool colorAni = false;
    bool reSetColorAni = false;
    bool beShow = false;
    uint32_t life = 0;
    SandGrid* sandGrid = nullptr;

    engine::Color color;
    std::array<engine::Color, 2> colors{};
    float duration = 0.5f;
    int32_t colorIndex = 0;
    float elapsedTime = 0;
    engine::RoutineHandle PickColorCor;

    // Colour and group mark: changing either updates the grain's cell in the grid.
    Config::ColorTYPE colorType() const { return colorType_; }
    bool inGroup() const { return inGroup_; }
    void SetInGroup(bool value);
    // What the grid keeps of the grain in its cell (SandGrid::KindOf).
    uint8_t kind() const { return SandGrid::KindOf(colorType_, inGroup_); }
    // True after a tick in which the grain found no free cell below it.
    bool isStacked() const;

    void SetPos(int32_t px, int32_t py, Config::ColorTYPE type, float r, float g, float b, float a);
    void SetPosAndPosition(int32_t px, int32_t py);
    void SetColor(Config::ColorTYPE ct);

    // One step of the falling rule: down, else down-left, else down-right.
    void CheckUpdate();
    // The falling rule on the grid's cell bytes: the cell a loose grain at (x, y) moves to,
    // or -1 when it stays. The sand tick applies it cell by cell without touching grains.
    static int32_t FallTarget(const SandGrid& grid, int32_t x, int32_t y) {
        if (y < 1) return -1;
        const uint8_t* k = grid.kinds();
        if (k[SandGrid::Index(x, y - 1)] == SandGrid::kEmpty) return x;
        if (x > 0 && k[SandGrid::Index(x - 1, y - 1)] == SandGrid::kEmpty) return x - 1;
        if (x < SandGrid::width - 1 && k[SandGrid::Index(x + 1, y - 1)] == SandGrid::kEmpty)
            return x + 1;
        return -1;
    }
    // Follows the grid after it moved this grain one row down in a run (SandGrid::FallRun).
    void FellWithRun() {
        if (!onCell) MoveSprite(0, -1.0f);
        y -= 1;
    }
    // Moves the grain one row down into column nx (a free cell).
    void FallTo(int32_t nx) {
        sandGrid->Fall(x, y, nx);
        if (!onCell) MoveSprite(static_cast<float>(nx - x), -1.0f);
        x = nx;
        y -= 1;
    }
    // The grain is leaving the well: marked for a clear or a bomb, or in a delete animation.
    // It keeps its cell until the animation ends, but it is no longer part of the sand.
    bool isBursting() const { return beMatch || !onCell; }
    // Where the grain is drawn: its cell, or the sprite's position while an animation moves it.
    engine::Vec3 Position() const;
    // Gives the sprite the grain's cell as its position (a renderer drawing it as a sprite).
    void SyncSprite();

    // Moves of the falling group's grains.
    bool CheckGroupUpdate(int32_t des);
    void goDonePos(int32_t des);
    int32_t GetHeightOfDone() const;
    bool CheckBlockMoveBy(int32_t moveX, int32_t& newMoveX) const;
    void BlockMoveBy(engine::Vec3 v);

    // Highlight of an item skill's targets.
    void PickColor();
    void ReturnPickColor();
    void RestartColorAni();
    void StopPickColorCor();

    void ResetSand();
    void RestartSand() {}

    // Clear search and region fills (explicit stacks: regions can span the whole well).
    bool CheckMatch();
    void FindMatch();
    void FindPick();
    // Marks the one-colour region around this grain with `mark`, leaving out the falling
    // group's grains: an item skill never tears the group apart.
    void MarkSettledRegion(bool SandBlock::*mark);

    // Delete animations; each ends by emptying the grain's cell and returning it to the pool.
    void gotoMatch(float offTime);
    void gotoDelBoom(float offtime, float alltime);
    void gotoDelOther(float offtime);
    void gotoDel();
    void gotoDelImmediately();

    // Per-frame visibility and highlight update of a grain in play. It has work only while
    // the grain is not yet shown or its pulse does not follow its highlight; the pool runs it
    // for the grains listed then, not for every grain in play.
    void Update();
    bool NeedsUpdate() const { return !beShow || bePick != colorAni; }
    // Lists the grain for the pool's update if it needs one and is not listed yet.
    void ListForUpdate();
    bool listedForUpdate = false;

    // The grain's sprite to change: marks the grain's cell as changed for the well's view.
    engine::Sprite& sprite();
    const engine::Sprite& sprite() const;

private:
    // The sprite to read, from code that may change the grain: reading marks nothing.
    const engine::Sprite& look() const { return sprite(); }
    // Moves the grain's grid reference from its cell to (nx, ny) and the sprite with it.
    void MoveCell(int32_t nx, int32_t ny);
    void RefreshCell();
    void MoveSprite(float dx, float dy);
    void SetTint(engine::Color c);
    void RebuildColors();
    engine::Routine PickColorRoutine();
    void Burst(float delay, float distance, engine::Ease moveEase, bool scaleAndTint);
    void FinishDelete(uint32_t startedLife);
    void Flash(float delay);

    Config::ColorTYPE colorType_ = Config::ColorTYPE::Yellow;
    bool inGroup_ = true;
};
