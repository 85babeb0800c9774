#include "app/GameWorld.h"

#include <array>
#include <optional>
#include <vector>

#include "build_settings.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/GrainBox.h"
#include "game/ItemSkillCtrl.h"
#include "game/SandGroupCtrl.h"
#include "game/SandLevelCtrl.h"
#include "game/SandPoolControl.h"
#include "online/AnyThingSDK.h"
#include "online/AnyThingSDKBanner.h"
#include "online/NetworkTime.h"
#include "platform/backend/BackendClient.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "services/AudioComponent.h"
#include "services/CameraFit.h"
#include "services/ComboTips.h"
#include "services/ConfigCtrl.h"
#include "services/GameRoot.h"
#include "services/OnlineLinking.h"
#include "services/SaveData.h"
#include "services/ScoreTips.h"
#include "services/StatisticsCtrl.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformCancelView.h"

GameWorld::GameWorld(const GameWorldOptions& options, const OnlineOptions& online)
    : prefs(options.dataDir.empty() ? std::string() : options.dataDir + "/prefs.json"),
      resources(options.assetDir),
      scene(options.seed),
      account(scene.Add<AccountSDK>()),
      dataDir_(options.dataDir) {
    root = &scene.Add<GameRoot>();
    audio = &scene.Add<AudioComponent>();
    config = &scene.Add<ConfigCtrl>(prefs, audio, &account);
    statistics = &scene.Add<StatisticsCtrl>();
    input = &scene.Add<GameInputDeal>();
    logic = &scene.Add<GameLogicMain>();
    group = &scene.Add<SandGroupCtrl>(*logic, *config);
    pool = &scene.Add<SandPoolControl>(*logic);
    skills = &scene.Add<ItemSkillCtrl>();
    levels = &scene.Add<SandLevelCtrl>();

    // The camera frames the well (80 columns with a margin) for a 1080 x 2340 screen in the
    // game screen's well window (y 236..2036 of the layout): room above for the score, next
    // queue and hold, below for the item slots and keys, and the bottom 150 units for the
    // banner.
    scene.camera().position = {39.5f, 76.5f, -10};
    scene.camera().orthographicSize = 104;
    cameraFit = &scene.Add<CameraFit>();
    static constexpr std::array<const char*, 5> kCaptions = {"Good", "Great!", "Excellent!",
                                                             "Perfect!!", "Master!!!"};
    for (size_t rank = 0; rank < comboTips.size(); ++rank)
        comboTips[rank] =
            &scene.Add<ComboTips>(static_cast<Config::ComboType>(rank), kCaptions[rank]);
    scoreTips = &scene.Add<ScoreTips>();
    scoreTips->canvas = engine::Vec2{1080, 2340};
    levels->logic = logic;
    levels->accountSdk = &account;
    screens.audio = audio;
    root->screens = &screens;
    config->screens = &screens;
    statistics->screens = &screens;
    logic->screens = &screens;
    account.screens = &screens;

    audio->configCtrl = config;
    statistics->configCtrl = config;
    statistics->accountSdk = &account;
    statistics->random = &scene.random();
    statistics->isGameRun = [this] { return logic->IsGameRun(); };
    logic->sandGroupCtrl = group;
    logic->statisticsCtrl = statistics;
    logic->configCtrl = config;
    logic->gameInputDealCtrl = input;
    logic->sandPool = pool;
    logic->audio = audio;
    logic->sandLevelCtrl = levels;
    logic->accountSdk = &account;
    group->statisticsCtrl = statistics;
    group->audio = audio;
    group->sandGrid = &logic->sandGrid;
    root->logicIns = logic;
    root->audioIns = audio;
    root->accountSdkIns = &account;
    root->resources = &resources;
    input->logic = logic;
    input->sandGroupCtrl = group;
    input->configCtrl = config;
    input->audio = audio;
    logic->itemSkillCtrl = skills;
    skills->logic = logic;
    skills->gameInputDeal = input;
    skills->statisticsCtrl = statistics;
    skills->audio = audio;
    skills->accountSdk = &account;
    account.links = OnlineLinking::Of(config, root);
    account.prefs = &prefs;
    account.nameRandom.Seed(options.seed);
    account.player.itemTable = &root->gameDataTable.TbItem;
    ConnectOnline(online);

    scene.SetUiDispatch([this] { ui.Dispatch(scene.input(), engine::Time::unscaledDeltaTime); });

    // The save files work on this scene's game, preferences and data folder.
    SaveData::SetContext({logic, &prefs, dataDir_, &account});

    LoadSandImages();
    if (ok()) LoadLevelImages();
}

GameWorld::~GameWorld() {
    // The screens belong to this world's toolkit.
    if (MainUI::UIManager::context() == &ui) MainUI::UIManager::Shutdown();
    scene.SetUiDispatch({});
    SaveData::ClearContext(logic);
    if (setNetworkClock_) NetworkTime::GetInstance()->deviceClock = {};
}

// The backend service (embedded, or a server's) and the store account of this machine,
// when there is a folder for them.
void GameWorld::ConnectOnline(const OnlineOptions& online) {
    // With a server, the store account lives in the player's own folder only.
    const std::string storeDir =
        !online.storeDir.empty() ? online.storeDir : (online.serverUrl.empty() ? online.backendDir : std::string());
    if (backendClient || storeDir.empty() || (online.backendDir.empty() && online.serverUrl.empty())) return;
    if (!online.serverUrl.empty())
        backendClient =
            std::make_unique<backend::BackendClient>(backend::RemoteService{online.serverUrl, online.serverCa});
    else
        backendClient = std::make_unique<backend::BackendClient>(backend::ServiceOptions{
            online.backendDir, resources.FullPath("backend"), build_settings::kBackendTitleId, online.wallClock});
    if (online.wallClock) {
        NetworkTime::GetInstance()->deviceClock = online.wallClock;
        setNetworkClock_ = true;
    }
    storeSdk = std::make_unique<store::StoreSdk>(storeDir);
    // The store's sign-in step signs in as the store's nickname at once, unless the player is
    // asked (AskStoreSignIn).
    storeSdk->SetSignInPrompt([](const std::string& nickname, std::function<void(bool)> answer) {
        engine::Log::Info("store: signing in as " + nickname);
        answer(true);
    });
    ageCheck = std::make_unique<store::AgeCheck>(*storeSdk);
    account.client = backendClient.get();
    account.storeSdk = storeSdk.get();
    account.ageCheck = ageCheck.get();

    adSdk = std::make_unique<ads::AdSdk>();
    if (prepareAds) prepareAds(*adSdk);
    ads = &scene.Add<AnyThingSDK>(*adSdk, root->channel);
    ads->accountSdk = &account;
    OnlineLinking::Connect(*ads, audio, config);
    // After the videos' component, which initialises the network the banner loads from.
    banner = &scene.Add<AnyThingSDKBanner>(*adSdk);
    banner->accountSdk = &account;
}

void GameWorld::Step(float dt) {
    if (adSdk) {
        adSdk->Tick(dt);
        if (waitForAdEvents) adSdk->WaitForDelivery();
    }
    scene.Step(dt);
}

void GameWorld::AskStoreSignIn() {
    if (!storeSdk) return;
    storeSdk->SetSignInPrompt([](const std::string& nickname, std::function<void(bool)> answer) {
        auto* step = MainUI::UIManager::PushUI<MainUI::UI_ConformCancelView>(true);
        if (!step) return answer(false);
        step->SetInfo("TapTap 登录\n以「" + nickname + "」的身份登录游戏？",
                      [answer] { answer(true); }, [answer] { answer(false); });
    });
}

// The level builder's images: the guide level, the built-in daily levels, the digit strip.
void GameWorld::LoadLevelImages() {
    auto load = [this](const std::string& name) -> std::optional<engine::Image> {
        // A level fills the well at most; the digit strip holds ten glyphs of a level's width.
        const bool digits = name == "digits.png";
        const engine::ImageLimits limits{digits ? 10 * Config::width : Config::width,
                                         Config::height};
        return LoadImage("levels/" + name, limits);
    };
    std::vector<engine::Image> daily;
    for (const char* name : {"daily_0.png", "daily_1.png", "daily_2.png"}) {
        auto image = load(name);
        if (!image) return;
        daily.push_back(std::move(*image));
    }
    auto digits = load("digits.png");
    if (!digits) return;
    auto guide = load("guide.png");
    if (!guide) return;
    if (!levels->LoadImages(std::move(daily), std::move(*digits), std::move(*guide)))
        error_ = "the level images do not fit the well or the digit strip is malformed";
}

void GameWorld::LoadSandImages() {
    static constexpr std::array<const char*, 7> kShapes = {"i", "j", "l", "o", "s", "t", "z"};
    std::vector<engine::Image> shapes;
    for (const char* name : kShapes) {
        auto image = LoadImage(std::string("images/shape_") + name + ".png",
                               {GrainBox::kMaxSide, GrainBox::kMaxSide});
        if (!image) return;
        shapes.push_back(std::move(*image));
    }
    auto palette = LoadImage("images/palette.png", {64, 64});
    if (!palette) return;
    if (!group->LoadImages(shapes, *palette)) error_ = "shape images must be at most 32 x 32 grains and the palette at least 4 x 4";
}

std::optional<engine::Image> GameWorld::LoadImage(const std::string& relPath,
                                                  engine::ImageLimits limits) {
    const std::string path = resources.FullPath(relPath);
    std::string why;
    auto image = engine::Image::LoadPng(path, limits, &why);
    if (!image) error_ = "cannot load " + path + ": " + why;
    return image;
}

bool GameWorld::StartUp() {
    Step(0);  // the first frame: every component has started before the game does
    return root->StartUp();
}

const std::string& GameWorld::startupError() const { return root->startupError; }
