/*
 * Builds a whole GameWorld and checks what StartUp does: it loads the item table, sets the root's
 * references and frame rate and opens the splash view, but starts no game. Before StartUp the
 * world can already be stepped, with nothing loaded or shown. If the table cannot be loaded,
 * StartUp returns false, keeps the reason in startupError and leaves the splash closed. A BusTap
 * notes the names of posted events, which is how the tests see that EGameStart was not sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/BusTap.h"
#include "app/GameWorld.h"
#include "game/GameLogicMain.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TempDir.h"
#include "services/GameRoot.h"
#include "ui/UIManager.h"
#include "ui/UI_SplashView.h"

namespace {

class GameRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a world that
        // was not built.
        ASSERT_TRUE(world.ok()) << world.error();
        tap = std::make_unique<BusTap>([this](ENotificationMsgType t, const Notification&) {
            events.push_back(BusTap::Name(t));
        });
    }
    bool GameStarted() const {
        return std::find(events.begin(), events.end(), "EGameStart") != events.end();
    }

    GameWorld world;
    std::vector<std::string> events;
    // Declared last and so destroyed first, while the events vector its callback writes to still
    // exists.
    std::unique_ptr<BusTap> tap;
};

TEST_F(GameRootTest, WorldStartsNoGameUntilStartUp) {
    EXPECT_EQ(GameRoot::inst, world.root);
    world.Step(0);
    world.Step();
    EXPECT_FALSE(MainUI::UIManager::IsShowing<MainUI::UI_SplashView>());
    EXPECT_EQ(world.root->targetFrameRate, 0);
    EXPECT_TRUE(world.root->gameDataTable.TbItem.DataList().empty());
    EXPECT_FALSE(world.logic->IsGameRun());
    EXPECT_FALSE(GameStarted());
}

TEST_F(GameRootTest, StartUpLoadsTheTableAndOpensTheSplash) {
    engine::Log::Capture log;
    ASSERT_TRUE(world.StartUp()) << world.startupError();
    EXPECT_TRUE(world.startupError().empty());

    const GameRoot& root = *world.root;
    EXPECT_EQ(GameRoot::inst, &root);
    EXPECT_EQ(root.logicIns, world.logic);
    EXPECT_EQ(root.audioIns, world.audio);
    EXPECT_EQ(root.accountSdkIns, &world.account);
    EXPECT_EQ(root.version, "1000");
    EXPECT_EQ(root.channel, "pc_debug");
    EXPECT_EQ(root.targetFrameRate, 60);
    EXPECT_NE(root.gameDataTable.TbItem.Get(10000), nullptr);
    EXPECT_TRUE(MainUI::UIManager::IsShowing<MainUI::UI_SplashView>());
    EXPECT_TRUE(log.Contains("GameRoot: open UI_SplashView"));
    // No game starts by itself: the screens start them.
    world.Step();
    EXPECT_FALSE(GameStarted());
    EXPECT_FALSE(world.logic->IsGameRun());
}

// A plain TEST, because the fixture would keep a second world alive and inst could not be expected
// to end up null.
TEST(GameRootLifetime, InstIsClearedWhenTheSceneEnds) {
    {
        GameWorld world;
        EXPECT_EQ(GameRoot::inst, world.root);
    }
    EXPECT_EQ(GameRoot::inst, nullptr);
}

TEST_F(GameRootTest, BrokenItemTableStopsStartUpBeforeTheUi) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        const char* logLine;  // a line the log must hold
    };
    // Rows are counted from 1, so the repeated id 7 is reported at row 2. In the first two cases
    // the expected line is logged besides the start-up error; in the last three it is that error
    // itself.
    const Case cases[] = {
        {"missing file", nullptr, "File not found: item_tbitem"},
        {"malformed JSON", R"([{"id": 1, "name": )",
         "DataTable/item_tbitem.json is not valid JSON"},
        {"not an array", R"({"id": 1})",
         "cannot load the item table: item_tbitem: the item table must be a JSON array of rows"},
        {"malformed row",
         R"([{"id": 1, "name": "A", "desc": "B", "quality": "2", "url": "U", "skill_type": 5}])",
         "cannot load the item table: item_tbitem: row 1: \"quality\" must be a number"},
        {"duplicated id",
         R"([{"id": 7, "name": "A", "desc": "B", "quality": 2, "url": "U", "skill_type": 5},
             {"id": 7, "name": "C", "desc": "D", "quality": 1, "url": "V", "skill_type": 1}])",
         "cannot load the item table: item_tbitem: row 2: id 7 appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld broken;
        enginetest::TempDir dir;
        if (c.content) {
            std::filesystem::create_directories(dir.File("DataTable"));
            std::ofstream(dir.File("DataTable/item_tbitem.json")) << c.content;
        }
        const engine::Resources assets(dir.path());
        // The table must come from the test's own folder, so the pointer is swapped before StartUp
        // loads it.
        broken.root->resources = &assets;
        // The tap belongs to the fixture and lives through all the cases, so names noted earlier
        // are dropped first.
        events.clear();

        engine::Log::Capture log;
        EXPECT_FALSE(broken.StartUp());
        EXPECT_FALSE(broken.startupError().empty());
        bool found = false;
        for (const auto& line : log.lines())
            found |= line.level == engine::Log::Level::Error &&
                     line.text.find(c.logLine) != std::string::npos;
        EXPECT_TRUE(found) << c.logLine;
        if (!c.content) {
            EXPECT_TRUE(log.Contains("File not found: item_tbitem"));
        }
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(broken.startupError().rfind("cannot load the item table: ", 0), 0u);
        EXPECT_TRUE(log.Contains(broken.startupError()));

        EXPECT_FALSE(MainUI::UIManager::IsShowing<MainUI::UI_SplashView>());
        EXPECT_FALSE(broken.logic->IsGameRun());
        EXPECT_FALSE(GameStarted());
        broken.Step();  // the program may still run a frame before it exits
    }
}

}  // namespace
