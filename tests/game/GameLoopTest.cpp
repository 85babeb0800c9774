// The game loop: spawning and its wait, the pause flags, game over, rebirth, leaving a game.
#include "game/SandLevelCtrl.h"
#include "game/SandWorld.h"
#include "online/TelemetryService.h"
#include "online/GoodsInfo.h"
#include "services/SaveData.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformRebornView.h"
#include "ui/UI_GameOverView.h"

namespace {

class GameLoop : public SandWorld {
protected:
    void SetUp() override {
        SandWorld::SetUp();
        std::string error;
        ASSERT_TRUE(MainUI::UIManager::Init(world.resources, world.audio, &error)) << error;
    }
    void Start(Config::GameType mode = Config::GameType::Normal) { logic.GameStart(mode, false); }
    // Settled static sand in columns 70..79 up to `top`, which sets the pile height.
    void PileTo(int top) {
        for (int y = 0; y <= top; ++y) Put(79, y, C::Static);
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // The player event reached the backend.
    bool Has(const std::string& event) { return !telemetry.Events(event).empty(); }
    onlinetest::TelemetryService telemetry{world.account};
    SandGroupCtrl& group = *world.group;
};

TEST_F(GameLoop, SpawnWaitGrowsWithThePile) {
    struct Case {
        int top;
        int framesToFall;  // frames from the group's building to EGroupCreate
    };
    for (const Case& c : {Case{50, 0}, Case{96, 0}, Case{128, 36}, Case{170, 72}}) {
        Start();
        PileTo(c.top);
        logic.curMaxY = static_cast<float>(c.top);  // as the last tick measured it
        RecordEvents();
        Frames(1);  // the spawn rule builds the group and starts its wait
        int waited = 0;
        while (logic.waitCreateNew && waited < 200) {
            Frames(1);
            ++waited;
        }
        EXPECT_NEAR(waited, c.framesToFall, 1) << "pile top " << c.top;
        EXPECT_EQ(Count("EGroupCreate"), 1) << "pile top " << c.top;
        tap.reset();
        events.clear();
    }
}

// The spawn rule runs after the tick in the same frame step: a group built in the frame in
// which a clear begins still takes its record's turns, as the next-queue picture shows it.
TEST_F(GameLoop, GroupBuiltAsAClearBeginsTakesItsTurns) {
    Start();
    Row(0, C::Yellow);  // spans the well: the next tick clears it
    group.groupQue.front() = {Config::GroupTYPE::i, C::Red, 1};  // lying 32 x 8, turned once
    logic.dtTime = 1;  // this frame's step runs a tick
    Frames(1);
    ASSERT_TRUE(logic.gamePause);
    ASSERT_TRUE(group.sandChild.has_value());
    EXPECT_EQ(group.sandChild->width(), 8);
    EXPECT_EQ(group.sandChild->height(), 32);
}

TEST_F(GameLoop, DropDuringTheSpawnWaitStartsTheGroupOnce) {
    Start();
    PileTo(150);
    logic.curMaxY = 150;
    RecordEvents();
    Frames(1);
    ASSERT_TRUE(logic.waitCreateNew);
    logic.CreateMit();
    EXPECT_FALSE(logic.waitCreateNew);
    Frames(80);
    EXPECT_EQ(Count("EGroupCreate"), 1);
}

TEST_F(GameLoop, GameOverOffersOneRebirthThenEnds) {
    Start();
    RecordEvents();
    logic.GameOver({});
    EXPECT_TRUE(logic.gamePause && logic.gameUIPause);
    using MainUI::UIManager;
    ASSERT_TRUE(UIManager::IsShowing<MainUI::UI_ConformRebornView>());
    EXPECT_EQ(UIManager::Get<MainUI::UI_ConformRebornView>()->score, logic.score);
    EXPECT_FALSE(UIManager::IsShowing<MainUI::UI_GameOverView>());
    UIManager::CloseAllWindows();
    EXPECT_FALSE(Has("VORNE_GAME_END"));
    EXPECT_TRUE(world.statistics->statisticsStart);

    logic.GameRebirth();  // nothing at row 32 or above: play resumes at once
    EXPECT_FALSE(logic.canReBirth);
    EXPECT_FALSE(logic.gamePause || logic.gameUIPause);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"EGameStart", "ERebirth"}));
    EXPECT_TRUE(world.statistics->usedReborn);

    logic.GameOver({});
    EXPECT_FALSE(UIManager::IsShowing<MainUI::UI_ConformRebornView>());
    EXPECT_TRUE(UIManager::IsShowing<MainUI::UI_GameOverView>());
    EXPECT_TRUE(Has("VORNE_GAME_END"));
    EXPECT_FALSE(world.statistics->statisticsStart);
}

TEST_F(GameLoop, WithoutScreensAGameEndsTheSameAndShowsNothing) {
    logic.screens = nullptr;
    Start();
    logic.GameOver({});
    logic.GameRebirth();
    logic.GameOver({});
    using MainUI::UIManager;
    EXPECT_FALSE(UIManager::Get<MainUI::UI_ConformRebornView>());
    EXPECT_FALSE(UIManager::Get<MainUI::UI_GameOverView>());
    EXPECT_TRUE(logic.gamePause && logic.gameUIPause);
    EXPECT_TRUE(Has("VORNE_GAME_END"));
    EXPECT_FALSE(world.statistics->statisticsStart);
}

TEST_F(GameLoop, RebirthBurstsTheUpperSandAndResumesAfterThePause) {
    Start();
    for (int y = 0; y < 60; ++y) Row(y, static_cast<C>(y % 3));
    logic.GameOver({});
    RecordEvents();
    logic.GameRebirth();
    EXPECT_EQ(events, (std::vector<std::string>{"ERebirth"}));
    EXPECT_TRUE(logic.gamePause);
    Frames(73);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], "EGameStart");
    EXPECT_FALSE(logic.gamePause || logic.gameUIPause);
    for (int x = 0; x < Config::width; ++x) {
        EXPECT_NE(At(x, Config::visibleHeight / 5 - 1), nullptr);
        EXPECT_EQ(At(x, Config::visibleHeight / 5), nullptr);
    }
}

TEST_F(GameLoop, ClearPauseFreezesTheWholeFrameStep) {
    Start();
    Frames(2);  // a group is built and falls
    ASSERT_TRUE(group.sandChild);
    Row(0, C::Green);
    SandBlock& loose = Put(40, 50, C::Red);
    logic.CheckMathch();
    ASSERT_TRUE(logic.gamePause);
    const int offy = group.offy;
    Frames(60);
    EXPECT_EQ(group.offy, offy);
    EXPECT_EQ(loose.y, 50);
    Frames(20);
    EXPECT_FALSE(logic.gamePause);
    EXPECT_LT(loose.y, 50);
}

TEST_F(GameLoop, NewNormalGameAfterADailyOneStartsEmpty) {
    logic.levelData = std::vector<uint8_t>(1600, 0x44);
    Start(Config::GameType::Daily);
    Start(Config::GameType::Normal);
    EXPECT_EQ(GrainCount(), 0);
}

TEST_F(GameLoop, DailyGameWithARefusedBackendLevelPlaysTheBuiltInOne) {
    world.account.curDataTime = {2026, 3, 3};
    logic.levelData = std::vector<uint8_t>(41, 0x44);  // not whole rows
    Start(Config::GameType::Daily);
    const int32_t grains = GrainCount();
    EXPECT_GT(grains, 1000);
    logic.levelData.reset();
    Start(Config::GameType::Daily);
    EXPECT_EQ(GrainCount(), grains);
}

TEST_F(GameLoop, ResumedGameShowsItsScoreAndKeepsItsRebirth) {
    SaveData save;
    save.levelData.assign(static_cast<size_t>(Config::width) * Config::height, 16);
    save.score = 4321;
    save.comboTimes = 2;
    save.canReBirth = false;
    save.waitCreateNew = true;
    // The group that was falling, then the queue.
    save.groupQue = {{Config::GroupTYPE::t, C::Green, 1}, {Config::GroupTYPE::o, C::Red, 0},
                     {Config::GroupTYPE::i, C::Yellow, 2}, {Config::GroupTYPE::z, C::Red, 3}};
    save.curGroup = save.groupQue[0];
    save.ColorNum = 4;
    int shown = -1;
    BusTap tapScore([&](ENotificationMsgType t, const Notification& n) {
        if (t == ENotificationMsgType::EScoreChange) shown = static_cast<const EventScore*>(n.param)->score;
    });
    logic.GameStartWithSave(save, Config::GameType::Normal);
    EXPECT_EQ(shown, 4321);
    EXPECT_FALSE(logic.canReBirth);
    EXPECT_EQ(logic.comboTimes, 2);
    EXPECT_EQ(group.ColorNum, 4);
    EXPECT_TRUE(Has("VORNE_GAME_LOAD"));
    Frames(2);  // the saved group is built again at once (no drop gesture needed)
    ASSERT_TRUE(group.curGroup);
    EXPECT_EQ(group.curGroup->groupType, Config::GroupTYPE::t);
    EXPECT_EQ(group.groupQue.size(), 3u);  // back to its usual length
}

TEST_F(GameLoop, SkillBagFillsFromPicksAddsAndSaves) {
    logic.AddSkill(10004);
    GoodsInfo a, b;
    a.goodsId = 10000;
    b.goodsId = 10008;
    logic.SetSkillBag({a, b});  // replaces what was there
    logic.AddSkill(10001);
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10000, 10008, 10001}));
    logic.SetSkillBagSave({10005});
    EXPECT_EQ(logic.skillBag, (std::vector<int32_t>{10005}));
}

TEST_F(GameLoop, LeftGameLeavesNoStaleTimers) {
    Start();
    PileTo(150);
    logic.curMaxY = 150;
    Frames(1);  // a group waits to fall
    ASSERT_TRUE(logic.waitCreateNew);
    RecordEvents();
    logic.GameAbanden();
    EXPECT_EQ(GrainCount(), 0);
    EXPECT_EQ(world.pool->InPlayCount(), 0u);
    EXPECT_FALSE(group.sandChild);
    EXPECT_TRUE(Has("VORNE_GAME_END"));
    Frames(120);
    EXPECT_EQ(Count("EGroupCreate"), 0);
}

}  // namespace
