#include "app/GameWorld.h"

#include <array>
#include <vector>

#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "game/SandGroupCtrl.h"
#include "game/SandLevelCtrl.h"
#include "game/SandPoolControl.h"
#include "platform/engine/Image.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/StatisticsCtrl.h"

GameWorld::GameWorld(const GameWorldOptions& options)
    : prefs(options.dataDir.empty() ? std::string() : options.dataDir + "/prefs.json"),
      resources(options.assetDir),
      scene(options.seed),
      dataDir_(options.dataDir) {
    audio = &scene.Add<AudioComponent>();
    config = &scene.Add<ConfigCtrl>(prefs, audio, &account);
    statistics = &scene.Add<StatisticsCtrl>();
    input = &scene.Add<GameInputDeal>();
    logic = &scene.Add<GameLogicMain>();
    group = &scene.Add<SandGroupCtrl>(*logic, *config);
    pool = &scene.Add<SandPoolControl>(*logic);
    levels = &scene.Add<SandLevelCtrl>();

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

    LoadSandImages();
    if (ok()) LoadLevelImages();
}

// The level builder's images: the guide level, the built-in daily levels, the digit strip.
void GameWorld::LoadLevelImages() {}

void GameWorld::LoadSandImages() {
    static constexpr std::array<const char*, 7> kShapes = {"i", "j", "l", "o", "s", "t", "z"};
    std::vector<engine::Image> shapes;
    for (const char* name : kShapes) {
        const std::string path = resources.FullPath(std::string("images/shape_") + name + ".png");
        auto image = engine::Image::LoadPng(path);
        if (!image) {
            error_ = "cannot load " + path;
            return;
        }
        shapes.push_back(std::move(*image));
    }
    const std::string palettePath = resources.FullPath("images/palette.png");
    auto palette = engine::Image::LoadPng(palettePath);
    if (!palette) {
        error_ = "cannot load " + palettePath;
        return;
    }
    if (!group->LoadImages(shapes, *palette)) error_ = "the palette must be at least 4 x 4";
}
