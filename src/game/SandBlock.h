// One sand grain: a coloured sprite in exactly one cell of the well. Grains are pooled and
// never destroyed; `life` counts how often a grain has been returned to the pool, so that a
// burst animation started in one life never acts on the grain's next life.
#pragma once

#include <array>
#include <cstdint>

#include "game/Config.h"
#include "game/SandGrid.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteStore.h"

class GameLogicMain;

class SandBlock {
public:
    explicit SandBlock(GameLogicMain& logic);
    SandBlock(const SandBlock&) = delete;
    SandBlock& operator=(const SandBlock&) = delete;

    // The fields the sand tick and the clear search read come first, to share a cache line.
    int32_t x = 0;
    int32_t y = 0;
    Config::ColorTYPE colorType = Config::ColorTYPE::Yellow;
    bool inGroup = true;
    bool inPool = false;
    bool beCalc = false;
    bool beMatch = false;
    bool bePick = false;
    bool isStacked = false;
    bool colorAni = false;
    bool reSetColorAni = false;
    bool beShow = false;
    uint32_t life = 0;
    SandGrid* sandGrid = nullptr;

    engine::Color color;
    engine::SpriteHandle spriteRenderer;
    std::array<engine::Color, 2> colors{};
    float duration = 0.5f;
    int32_t colorIndex = 0;
    float elapsedTime = 0;
    engine::RoutineHandle PickColorCor;

    void SetPos(int32_t px, int32_t py, Config::ColorTYPE type, float r, float g, float b, float a);
    void SetPosAndPosition(int32_t px, int32_t py);
    void SetColor(Config::ColorTYPE ct);

    // One step of the falling rule: down, else down-left, else down-right.
    void CheckUpdate() {
        if (inGroup || colorType == Config::ColorTYPE::Static) return;
        if (y >= 1) {
            SandGrid& g = *sandGrid;
            if (!g.at(x, y - 1)) return MoveTo(x, y - 1);
            if (x > 0 && !g.at(x - 1, y - 1)) return MoveTo(x - 1, y - 1);
            if (x < SandGrid::width - 1 && !g.at(x + 1, y - 1)) return MoveTo(x + 1, y - 1);
        }
        isStacked = true;
    }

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

    // Delete animations; each ends by emptying the grain's cell and returning it to the pool.
    void gotoMatch(float offTime);
    void gotoDelBoom(float offtime, float alltime);
    void gotoDelOther(float offtime);
    void gotoDel();
    void gotoDelImmediately();

    // Per-frame visibility and highlight update of a grain in play.
    void Update();

    engine::Sprite& sprite();
    GameLogicMain& logic() const { return logic_; }

private:
    void MoveTo(int32_t nx, int32_t ny) {
        SandGrid& g = *sandGrid;
        g.at(nx, ny) = this;
        g.at(x, y) = nullptr;
        MoveSprite(static_cast<float>(nx - x), static_cast<float>(ny - y));
        x = nx;
        y = ny;
        isStacked = false;
    }
    void MoveSprite(float dx, float dy);
    void SetTint(engine::Color c);
    void RebuildColors();
    engine::Routine PickColorRoutine();
    void Burst(float delay, float distance, engine::Ease moveEase, bool scaleAndTint);
    void FinishDelete(uint32_t startedLife);

    GameLogicMain& logic_;
};
