// A whole game with its UI for the screen tests: the world started up as the program does,
// then a Normal game started as the menu starts one (game screen open, the game running),
// with helpers that touch elements by path through the real touch dispatch, as a finger
// would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameWorld.h"
#include "app/UiSnapshot.h"
#include "game/GameLogicMain.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "platform/engine/TempDir.h"
#include "ui/UIManager.h"
#include "ui/UI_GameView.h"

namespace uitest {

class GameUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok()) << world.error();
        ASSERT_TRUE(world.StartUp()) << world.startupError();
        StartGame(Config::GameType::Normal);
    }

    // Every window closes, the game screen opens and a game of `mode` starts with an empty
    // bag, as the menu's start does after the item picking.
    void StartGame(Config::GameType mode) {
        MainUI::UIManager::CloseAllWindows();
        MainUI::UIManager::PushUI<MainUI::UI_GameView>(false);
        world.logic->skillBag.clear();
        world.logic->GameStart(mode, false);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
    // The element at `path` ("GameView/ButtonHold"); fails the test when there is none.
    uikit::Object& At(const std::string& path) {
        std::string error;
        uikit::Object* o = snapshot.Find(path, error);
        EXPECT_TRUE(o) << error;
        static uikit::Object none;
        return o ? *o : none;
    }
    template <class T>
    T* As(const std::string& path) {
        return dynamic_cast<T*>(&At(path));
    }
    bool Shown(const std::string& item) const { return snapshot.FindWindow(item) != nullptr; }
    void Touch(engine::TouchPhase phase, uikit::Vec2 at) {
        world.scene.input().Inject({0, phase, world.ui.RootToScreen(at)});
        Frames();
    }
    // A press and a release at the centre of the element, then time for a window to open
    // or close.
    void Click(const std::string& path) {
        uikit::Object& o = At(path);
        std::string error;
        ASSERT_TRUE(snapshot.Reachable(o, path, error)) << error;
        Touch(engine::TouchPhase::Began, o.CenterInRoot());
        Touch(engine::TouchPhase::Ended, o.CenterInRoot());
        Frames(12);
    }
    // Settled sand in rows 0..top, in stripes of two colours that never make a clear.
    void Pile(int top) {
        for (int y = 0; y <= top; ++y)
            for (int x = 0; x < Config::width; ++x) {
                const auto c = (x / 4) % 2 ? Config::ColorTYPE::Red : Config::ColorTYPE::Green;
                const engine::Color col = world.group->PaletteColor(0, c);
                world.logic->CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a)
                    .SetInGroup(false);
            }
    }
    int Grains() const {
        int n = 0;
        for (int x = 0; x < Config::width; ++x)
            for (int y = 0; y < Config::height; ++y) n += world.logic->sandGrid.at(x, y) != nullptr;
        return n;
    }

    enginetest::TempDir data;
    GameWorld world{GameWorldOptions{1, data.path(), ""}};
    UiSnapshot snapshot{world.ui};
    GameLogicMain& logic = *world.logic;
};

}  // namespace uitest
