// A run of the program on the embedded backend for the benchmarks: the game world with its
// online services in one folder, the item table and the UI package loaded (or the program's
// own start-up through the splash screen), network time from a local responder that answers
// at once, and frames run until the online flow gets somewhere; elements are clicked by path
// through the real touch dispatch.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameWorld.h"
#include "app/UiSnapshot.h"
#include "online/AccountSDK.h"
#include "platform/engine/MainThread.h"
#include "services/GameRoot.h"
#include "ui/UIManager.h"
#include "ui/UI_MainMenuView.h"
#include "ui/UI_NewPlayerView.h"

namespace bench {

inline std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

struct OnlineProgram {
    // What the constructor makes ready: the item table and the first frame, the game's UI
    // package too, or nothing (StartUp then runs the program's own start-up).
    enum class Ready { Services, Ui, Nothing };
    explicit OnlineProgram(const std::string& folder, Ready ready = Ready::Services)
        : world(GameWorldOptions{1, folder, {}}, OnlineOptions{folder, folder}) {
        if (ready == Ready::Nothing) return;
        GameRoot& root = *world.root;
        std::string error;
        root.gameDataTable.Load([&root](const std::string& f, std::string& why) { return root.LoadByteBuf(f, why); },
                                error);
        world.Step(0);
        if (ready == Ready::Ui) uiLoaded = MainUI::UIManager::Init(world.resources, world.audio, &error);
    }
    ~OnlineProgram() {
        if (uiLoaded) MainUI::UIManager::Shutdown();
    }
    OnlineProgram(const OnlineProgram&) = delete;
    OnlineProgram& operator=(const OnlineProgram&) = delete;

    // Frames until `done`; while a backend answer is on its way the loop waits for it.
    template <class Pred>
    bool Run(Pred done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (world.account.PendingRequests() > 0 && engine::MainThread::PendingCount() == 0) {
                std::this_thread::yield();
                continue;
            }
            world.Step();
        }
        return true;
    }
    // initSDK to its completion: 0 a returning player, 1 a new one, -1 stopped at a dialog.
    int Login() {
        int isNew = -1;
        world.account.initSDK([&isNew](int n) { isNew = n; });
        Run([&] { return isNew >= 0 || world.account.dialog.has_value(); });
        return isNew;
    }
    // The first login of this folder's store account, named `name`: true when both worked.
    bool Register(const std::string& name) {
        if (Login() != 1) return false;
        bool named = false;
        world.account.NewPlayer(name, [&](Config::ErrorCode c, auto) { named = c == Config::ErrorCode::Success; });
        return Run([&] { return named; });
    }

    // The program's start-up: the splash screen, its intro and the login, until it has
    // handed over to the main menu (false when it went elsewhere or stopped).
    bool StartUp() {
        using MainUI::UIManager;
        return world.StartUp() &&
               Run([] { return UIManager::IsShowing<MainUI::UI_MainMenuView>() || UIManager::IsShowing<MainUI::UI_NewPlayerView>(); }) &&
               UIManager::IsShowing<MainUI::UI_MainMenuView>();
    }
    // Frames until the element at `path` stays where it is (a screen's entrance may still
    // slide it in), at most two seconds of them; false, with clickError saying why, when
    // there is no such element.
    bool Still(const std::string& path) {
        for (int k = 0; k < 120; ++k) {
            const uikit::Object* element = UiSnapshot(world.ui).Find(path, clickError);
            if (!element) return false;
            const auto before = element->CenterInRoot();
            world.Step();
            element = UiSnapshot(world.ui).Find(path, clickError);
            if (element && element->CenterInRoot() == before) return true;
        }
        return true;
    }
    // A tap at the centre of the element at `path` ("MainMenuView/ButtonStart") once it
    // stays where it is, which a finger must be able to reach: its press frame and its
    // release frame. False, with clickError saying why, when there is no such element or a
    // finger cannot reach it.
    bool Click(const std::string& path) {
        if (!Still(path)) return false;
        const UiSnapshot ui(world.ui);
        uikit::Object* element = ui.Find(path, clickError);
        if (!element || !ui.Reachable(*element, path, clickError)) return false;
        const engine::Vec2 at = world.ui.RootToScreen(element->CenterInRoot());
        for (const engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            world.scene.input().Inject({0, phase, at});
            world.Step();
        }
        return true;
    }

    GameWorld world;
    bool uiLoaded = false;
    std::string clickError;
};

}  // namespace bench
