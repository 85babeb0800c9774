// The pool of grains. Grains are made on demand, parked here when they leave the well and
// reused; none is ever destroyed. The pool also runs the per-frame update of the in-play
// grains that list themselves for it (SandBlock::NeedsUpdate), not of every grain in play.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Config.h"
#include "platform/engine/Component.h"

class GameLogicMain;
class SandBlock;
struct SandContext;

class SandPoolControl : public engine::Component {
public:
    // Makes its grains with the game loop's sand context, and takes back the grains that
    // leave the well through it.
    explicit SandPoolControl(GameLogicMain& logic);
    ~SandPoolControl() override;

    SandBlock& GetSandInstance(int32_t x, int32_t y, Config::ColorTYPE type, float r, float g,
                               float b, float a);
    void SetSandInPool(SandBlock& grain);
    // Recycles every grain still in play; called once the grid has been emptied, so any
    // grain found here was in play without a cell.
    void CheckSandAll();

    void Update() override;

    size_t TotalCount() const { return all_.size(); }
    size_t InPlayCount() const { return all_.size() - blockStack.size(); }

    std::vector<SandBlock*> blockStack;

private:
    SandContext& sand_;
    std::vector<std::unique_ptr<SandBlock>> all_;
    // Each grain at most once; its capacity follows all_, so listing never allocates.
    std::vector<SandBlock*> toUpdate_;
};
