// A run of the program on the embedded backend for the benchmarks: the game world with its
// online services in one folder, the item table and the UI package loaded, network time
// from a local responder that answers at once, and frames run until the online flow gets
// somewhere.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameWorld.h"
#include "online/AccountSDK.h"
#include "platform/engine/MainThread.h"
#include "services/GameRoot.h"
#include "ui/UIManager.h"

namespace bench {

inline std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sandwell-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

struct OnlineProgram {
    // `withUi`: the game's UI package is loaded too.
    explicit OnlineProgram(const std::string& folder, bool withUi = false)
        : world(GameWorldOptions{1, folder, {}}, OnlineOptions{folder, folder}) {
        GameRoot& root = *world.root;
        std::string error;
        root.gameDataTable.Load([&root](const std::string& f, std::string& why) { return root.LoadByteBuf(f, why); },
                                error);
        world.Step(0);
        if (withUi) uiLoaded = MainUI::UIManager::Init(world.resources, world.audio, &error);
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

    GameWorld world;
    bool uiLoaded = false;
};

}  // namespace bench
