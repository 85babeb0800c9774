/*
 * Hands out grains and takes them back, reusing a parked grain before making a new one. all_ owns
 * the grains for the pool's lifetime, while blockStack and toUpdate_ hold plain pointers to them.
 * Grains reach SetSandInPool and the update list through the two callbacks put in the shared sand
 * context.
 */
#include "game/SandPoolControl.h"

#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "platform/engine/Log.h"

SandPoolControl::SandPoolControl(GameLogicMain& logic) : sand_(logic.sandContext) {
    sand_.toPool = [this](SandBlock& grain) { SetSandInPool(grain); };
    sand_.toUpdate = [this](SandBlock& grain) { toUpdate_.push_back(&grain); };
}

// Defined here because destroying all_ needs the complete SandBlock, which the header only
// declares.
SandPoolControl::~SandPoolControl() = default;

SandBlock& SandPoolControl::GetSandInstance(int32_t x, int32_t y, Config::ColorTYPE type, float r,
                                            float g, float b, float a) {
    SandBlock* grain;
    if (blockStack.empty()) {
        all_.push_back(std::make_unique<SandBlock>(sand_));
        toUpdate_.reserve(all_.capacity());
        grain = all_.back().get();
        grain->inPool = false;
        grain->SetPosAndPosition(x, y);
        grain->SetPos(x, y, type, r, g, b, a);
    } else {
        grain = blockStack.back();
        blockStack.pop_back();
        grain->inPool = false;
        grain->sprite().scale = 1;
        grain->SetPosAndPosition(x, y);
        grain->SetPos(x, y, type, r, g, b, a);
        grain->sprite().active = true;
    }
    // A grain starts hidden: it is updated until it comes down to the visible rows.
    grain->ListForUpdate();
    return *grain;
}

void SandPoolControl::SetSandInPool(SandBlock& grain) {
    // Parking a grain twice would leave it on blockStack twice, to be handed out for two cells.
    if (grain.inPool) {
        engine::Log::Info("重复了！");
        return;
    }
    grain.ResetSand();
    grain.inPool = true;
    blockStack.push_back(&grain);
    grain.sprite().active = false;
}

void SandPoolControl::CheckSandAll() {
    for (const auto& grain : all_) {
        if (grain->inPool) continue;
        engine::Log::Info("有问题！");
        SetSandInPool(*grain);
    }
}

void SandPoolControl::Update() {
    // A grain leaves the list once its update has nothing left to do, or when it is parked.
    size_t kept = 0;
    for (SandBlock* grain : toUpdate_) {
        if (!grain->inPool) grain->Update();
        // Tested again because a grain's own Update may park it. Kept grains slide forward: of A,
        // B, C with B parked, C moves to slot 1.
        if (!grain->inPool && grain->NeedsUpdate()) toUpdate_[kept++] = grain;
        else grain->listedForUpdate = false;
    }
    toUpdate_.resize(kept);
}
