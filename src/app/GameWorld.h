// The game's scene as a scene file would hold it: every component, their references and
// their assets. The window, the headless tools and the tests all build the game through it.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "online/AccountSDK.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/Image.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/store/AgeCheck.h"
#include "platform/store/StoreSdk.h"
#include "platform/uikit/Context.h"
#include "ui/UIScreenRequests.h"

namespace backend {
class BackendClient;
}

class AnyThingSDK;
class AnyThingSDKBanner;
class AudioComponent;
class CameraFit;
class ComboTips;
class ConfigCtrl;
class GameInputDeal;
class ScoreTips;
class GameLogicMain;
class GameRoot;
class ItemSkillCtrl;
class SandGroupCtrl;
class SandLevelCtrl;
class SandPoolControl;
class StatisticsCtrl;

struct GameWorldOptions {
    uint64_t seed = 1;
    std::string dataDir;   // empty: preferences and saves in memory only (tests, tools)
    std::string assetDir;  // empty: the default asset folder
};

// Where the online services keep their data. Empty folders: the world has no online
// services (its AccountSDK sends nothing) and start-up skips the login.
struct OnlineOptions {
    std::string backendDir;  // the embedded backend service's folder
    std::string storeDir;    // the store account of this machine; empty: backendDir
    // The wall clock of the online services, in milliseconds since 1970 UTC: the embedded
    // service's time and the device clock behind network time. Empty: the machine's clock.
    // It may be read from the service's worker thread.
    std::function<int64_t()> wallClock = {};
    // A `sandwell server` to use instead of the embedded service (http:// or https://), and
    // the certificate authorities https trusts (empty: the system's). The store account
    // stays in storeDir (or backendDir).
    std::string serverUrl = {};
    std::string serverCa = {};
};

class GameWorld {
public:
    explicit GameWorld(const GameWorldOptions& options = {}, const OnlineOptions& online = {});
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
    ~GameWorld();

    // False when an asset could not be loaded; error() says which.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // One frame of `dt` seconds. The ad network's clock moves first; headless, every event
    // it raised is delivered before the frame, so a script replays the same.
    void Step(float dt = 1.0f / 60.0f);
    // The window lets the ad network deliver its events whenever they come.
    bool waitForAdEvents = true;

    // The program's start-up: frame rate, item table, the UI and the splash screen, which
    // logs in and opens the first screen. The constructor does not run it, so a world built
    // for a test shows no screen by itself. Call it once, before the frame loop: it runs the first frame (0 s)
    // so that every component has started, then GameRoot's start-up. False when start-up
    // stopped (the item table could not be loaded); startupError() then says why.
    bool StartUp();
    const std::string& startupError() const;

    engine::PlayerPrefs prefs;
    engine::Resources resources;
    // The outside services the online facade talks to; null without a folder for them.
    std::unique_ptr<backend::BackendClient> backendClient;
    std::unique_ptr<store::StoreSdk> storeSdk;
    std::unique_ptr<store::AgeCheck> ageCheck;
    // The ad network; null without online services. Declared before the scene, whose
    // components hang their handlers on it.
    std::unique_ptr<ads::AdSdk> adSdk;
    // What the game asks of the screens, handed to every component that asks; declared
    // before the scene, whose components hold it.
    MainUI::UIScreenRequests screens;
    engine::Scene scene;
    AccountSDK& account;  // the online facade, a component of the scene
    // The UI toolkit: its touch dispatch runs at the UI step of every frame; start-up loads
    // the package into it.
    uikit::Context ui{scene.tweens()};

    GameRoot* root = nullptr;
    ConfigCtrl* config = nullptr;
    AudioComponent* audio = nullptr;
    StatisticsCtrl* statistics = nullptr;
    SandGroupCtrl* group = nullptr;
    GameInputDeal* input = nullptr;
    GameLogicMain* logic = nullptr;
    SandPoolControl* pool = nullptr;
    SandLevelCtrl* levels = nullptr;
    // Feedback effects: the camera's fit and movements, one combo caption per rank, the
    // score pop-up.
    CameraFit* cameraFit = nullptr;
    std::array<ComboTips*, 5> comboTips{};
    ScoreTips* scoreTips = nullptr;
    ItemSkillCtrl* skills = nullptr;
    // The rewarded videos; null without online services.
    AnyThingSDK* ads = nullptr;
    AnyThingSDKBanner* banner = nullptr;

    const std::string& dataDir() const { return dataDir_; }

    // Gives the world its online services (the constructor does when it is given folders);
    // nothing happens when it has them already, or `online` names neither a backend folder
    // nor a server, or no folder for the store account.
    void ConnectOnline(const OnlineOptions& online);
    // Tests and the play tool, before ConnectOnline: scripts the ad network before the game
    // initialises it and loads its banner (a failed initialisation, a banner without fill).
    std::function<void(ads::AdSdk&)> prepareAds;
    // The store's sign-in step asks the player in a dialog, instead of signing in at once as
    // the store's nickname (what tests and tools want); the window and `sandwell play boot`
    // use it. Nothing happens without online services.
    void AskStoreSignIn();

private:
    void LoadSandImages();
    void LoadLevelImages();
    // An asset image of at most `limits`; nullopt with error() set when it cannot serve.
    std::optional<engine::Image> LoadImage(const std::string& relPath, engine::ImageLimits limits);
    std::string dataDir_;
    std::string error_;
    bool setNetworkClock_ = false;  // network time reads this world's wall clock
};
