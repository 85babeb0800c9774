// A whole game scene for the sand tests, with helpers to lay grains and record events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BusTap.h"
#include "app/GameWorld.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "game/SandPoolControl.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/HapitcManager.h"
#include "services/StatisticsCtrl.h"

class SandWorld : public ::testing::Test {
protected:
    using C = Config::ColorTYPE;

    void SetUp() override {
        ASSERT_TRUE(world.ok()) << world.error();
        world.Step(0);  // runs every Start; the game stays paused
        HapitcManager::ClearRecord();
    }

    // A settled grain of colour c (shade 0).
    SandBlock& Put(int32_t x, int32_t y, C c = C::Yellow) {
        const engine::Color col = c == C::Static ? engine::Color{0.5f, 0.5f, 0.5f, 1}
                                                 : world.group->PaletteColor(0, c);
        SandBlock& g = logic.CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a);
        g.SetInGroup(false);
        return g;
    }
    void Row(int32_t y, C c, int32_t from = 0, int32_t to = Config::width) {
        for (int32_t x = from; x < to; ++x) Put(x, y, c);
    }
    SandBlock* At(int32_t x, int32_t y) const { return logic.sandGrid.at(x, y); }
    int32_t GrainCount() const {
        int32_t n = 0;
        for (int32_t x = 0; x < Config::width; ++x)
            for (int32_t y = 0; y < Config::height; ++y) n += At(x, y) != nullptr;
        return n;
    }
    // Starts recording every event posted from now on.
    void RecordEvents() {
        tap = std::make_unique<BusTap>([this](ENotificationMsgType t, const Notification&) {
            events.push_back(BusTap::Name(t));
        });
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) world.Step(1.0f / 60.0f);
    }

    GameWorld world;
    GameLogicMain& logic = *world.logic;
    std::vector<std::string> events;
    std::unique_ptr<BusTap> tap;
};
