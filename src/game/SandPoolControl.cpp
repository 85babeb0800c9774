#include "game/SandPoolControl.h"

#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "platform/engine/Log.h"

SandPoolControl::SandPoolControl(GameLogicMain& logic) : sand_(logic.sandContext) {
    sand_.toPool = [this](SandBlock& grain) { SetSandInPool(grain); };
}

SandPoolControl::~SandPoolControl() = default;

SandBlock& SandPoolControl::GetSandInstance(int32_t x, int32_t y, Config::ColorTYPE type, float r,
                                            float g, float b, float a) {
    SandBlock* grain;
    if (blockStack.empty()) {
        all_.push_back(std::make_unique<SandBlock>(sand_));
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
    return *grain;
}

void SandPoolControl::SetSandInPool(SandBlock& grain) {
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
    for (const auto& grain : all_)
        if (!grain->inPool) grain->Update();
}
