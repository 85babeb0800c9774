#include "app/PlayBoot.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/ToolArgs.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThread.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/Window.h"
#include "services/GameRoot.h"
#include "ui/UIManager.h"
#include "ui/WindowNormal.h"

namespace {

using json = nlohmann::ordered_json;

// Start-up and a login that retries take a few seconds of game time; ten minutes is a hang.
constexpr long long kMaxFrames = 36000;
constexpr auto kMaxWait = std::chrono::seconds(60);  // of real time

}  // namespace

std::string PlayBoot::TopScreen() const {
    const std::vector<uikit::Window*> windows = world_.ui.root().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const uikit::Component* content = (*it)->contentPane();
        if ((*it)->shown() && content && content->packageItem()) return content->packageItem()->name;
    }
    return {};
}

bool PlayBoot::WaitsForPlayer() const {
    const AccountSDK& account = world_.account;
    if (account.Busy() || engine::MainThread::PendingCount() > 0 || MainUI::UIManager::loadingShown()) return false;
    for (const auto& [type, window] : MainUI::UIManager::uiCache)
        if (window->animating()) return false;
    const std::string top = TopScreen();
    return !top.empty() && top != "SplashView";
}

bool PlayBoot::Run(const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 1) {
        error = "'boot' takes no arguments";
        return false;
    }
    if (!started_) {
        started_ = true;
        // As the window starts: the online services of the data folder, the store's sign-in
        // step as a dialog, then GameRoot's start-up, which opens the splash. The screen the
        // session opened for its other commands goes first.
        world_.ConnectOnline(online_);
        world_.AskStoreSignIn();
        MainUI::UIManager::CloseAllWindows();
        if (!world_.root->StartUp()) {
            error = "start-up stopped: " + world_.startupError();
            return false;
        }
    }
    const auto end = std::chrono::steady_clock::now() + kMaxWait;
    long long frames = 0;
    while (!WaitsForPlayer() && !engine::Application::QuitRequested()) {
        if (frames >= kMaxFrames || std::chrono::steady_clock::now() > end) {
            error = "start-up reached no screen that waits for the player within " + std::to_string(kMaxFrames) +
                    " frames or 60 seconds (" + (TopScreen().empty() ? "no screen" : TopScreen()) + " is up)";
            return false;
        }
        frames_(1);
        ++frames;
    }
    const std::string top = TopScreen();
    json j;
    j["frame"] = frameCount_;
    j["boot"] = engine::Application::QuitRequested()                 ? "quit"
                : top == "NewPlayerView" || top == "MainMenuView" ? "done"
                                                                     : "stopped";
    j["screen"] = top;
    if (world_.account.dialog) j["dialog"] = world_.account.dialog->text;
    PrintJsonLine(j);
    return true;
}
