// The game loop: owns the well and the game state, steps the sand, the falling group and
// the spawning of new groups every frame, and carries a game from its start to its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ClearSearch.h"
#include "game/Config.h"
#include "game/SandContext.h"
#include "game/SandGrid.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "services/SaveData.h"
#include "services/StaticCell.h"

class SandBlock;
class SandGroupCtrl;
class SandLevelCtrl;
class SandPoolControl;
class StatisticsCtrl;
class ConfigCtrl;
class GameInputDeal;
class ItemSkillCtrl;
class AudioComponent;
class AccountSDK;
class GoodsInfo;
class ScreenRequests;
struct Notification;

// It is also what a save is made of: it fills the saved-game record from itself, the group
// controller and the statistics.
class GameLogicMain : public SaveData::Source, public engine::Component {
public:
    // Siblings, set by whoever builds the scene.
    SandGroupCtrl* sandGroupCtrl = nullptr;
    SandLevelCtrl* sandLevelCtrl = nullptr;
    StatisticsCtrl* statisticsCtrl = nullptr;
    ConfigCtrl* configCtrl = nullptr;
    GameInputDeal* gameInputDealCtrl = nullptr;
    ItemSkillCtrl* itemSkillCtrl = nullptr;
    SandPoolControl* sandPool = nullptr;
    AudioComponent* audio = nullptr;
    AccountSDK* accountSdk = nullptr;
    // The end-of-game screens; none: a game ends without them.
    ScreenRequests* screens = nullptr;

    std::optional<std::vector<uint8_t>> levelData;
    int32_t width = Config::width;
    int32_t height = Config::height;
    SandGrid sandGrid;
    std::vector<int32_t> skillBag;
    bool isGuide = false;
    Config::GameType gameType = Config::GameType::Normal;
    int32_t score = 0;
    int32_t comboTimes = 0;
    bool canReBirth = false;
    bool gamePause = false;
    bool gameUIPause = true;
    float hapticGap = 0.02f;
    float speed = 25;
    float dtTime = 0;
    float curMaxY = 0;
    bool waitCreateNew = false;
    // A game has been started or resumed and not yet saved, abandoned or lost: only such a
    // game can be saved.
    bool gameInProgress = false;
    engine::RoutineHandle waitCreateCor;
    // The clear pause and the rebirth wait of the running game, stopped when it is left.
    engine::RoutineHandle matchPauseCor;
    engine::RoutineHandle rebirthCor;

    // Scratch space of the clear search, kept between ticks so that a tick never allocates.
    std::vector<SandBlock*> searchStack;
    std::vector<SandBlock*> calcMarked;
    ClearSearch clearSearch;
    // What the grains and the item skills work on: this game's well and scratch space, the
    // group controller's palette, the scene and the pool.
    SandContext sandContext{sandGrid, searchStack, calcMarked};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsGameRun() const { return !gamePause && !gameUIPause; }

    // Sand (grid, tick, highlight).
    SandBlock& CreateNewSandBlock(int32_t x, int32_t y, Config::ColorTYPE type, float r, float g,
                                  float b, float a);
    void UpdateSandBlock();
    // One sand tick: the falling rule over the whole grid, the tick rate, the clear check.
    void SandTick();
    void StopAllPickColorCor();

    // Clears and scoring.
    void CheckMathch();
    void DealMatch(int32_t count, engine::Vec3 screenPos);
    engine::Routine DelayedCode(float time);
    engine::Routine CallEveryInterval(int32_t maxCalls, float interval);
    void PlayMatchHaptic();

    // Game lifecycle.
    void GameStart(Config::GameType type, bool guide);
    void GameStartWithSave(const SaveData& saveData, Config::GameType type);
    void GameOver(const Notification& notification);
    void SetCreateTime(const Notification& notification);
    void GameRebirth();
    void AfterGameRebirth();
    void GamePause() { gameUIPause = true; }
    void GameResume() { gameUIPause = false; }
    void GameSave();
    void GameAbanden();
    void ClearStage();
    void CreateMit();
    void CheckToCreate();
    // Level snapshot of the settled sand: one byte per cell, column by column from the left,
    // each column bottom up; a palette code 0 to 15, or 16 for no settled palette grain (the
    // falling group's grains and bursting grains are not settled sand, and Static grains
    // are kept by GetStaticCells).
    std::vector<uint8_t> GetCurLevelData() const;
    // The settled Static grains, in the snapshot's cell order, with their own colours.
    std::vector<StaticCell> GetStaticCells() const;
    void AddSkill(int32_t itemId) { skillBag.push_back(itemId); }
    // The items picked before a game, in the order picked.
    void SetSkillBag(const std::vector<GoodsInfo>& goodsList);
    void SetSkillBagSave(std::vector<int32_t> list) { skillBag = std::move(list); }

    // The saved game (SaveData::Source).
    const StatisticsCtrl* SaveStatistics() const override;
    bool SaveInProgress() const override { return gameInProgress; }
    SaveData SaveRecord() const override;

private:
    void PlayAudio(const std::string& path);
    void RemoveAllGrainsNow();
    // Falling rule over one column; returns the column's highest settled grain.
    int32_t TickColumn(int32_t x);
    // The grains of cells from..to-1, moved one row down by SandGrid::FallRun, follow it.
    void FollowRun(size_t from, size_t to);
    void StopGameRoutines();
    void AfterGameStart(const SaveData* saveData);
    engine::Routine CreateNewGroup();
    engine::Routine DelayedRebirth(float time);

    // The game was lost and waits for the rebirth offer: a rebirth puts it back in progress.
    bool lost_ = false;
};
