#include <gtest/gtest.h>

#include "OnlineWorld.h"
#include "game/GameLogicMain.h"
#include "services/ConfigCtrl.h"

namespace onlinetest {
namespace {

using Startup = OnlineWorld;

// Until the splash and menus exist, start-up logs in behind the loading indicator and then
// starts a Normal game; a new player is named after the store nickname.
TEST_F(Startup, LogsInThenStartsANormalGame) {
    for (const char* run : {"new player", "returning player"}) {
        SCOPED_TRACE(run);
        Build();
        ASSERT_TRUE(world->StartUp()) << world->startupError();
        EXPECT_TRUE(account().loadingShown);
        EXPECT_FALSE(world->logic->IsGameRun());
        ASSERT_TRUE(Pump([&] { return world->logic->IsGameRun(); }));
        EXPECT_FALSE(account().loadingShown);
        EXPECT_EQ(account().roleName, GameRoot::NameFromNickname(world->storeSdk->nickname()));
        EXPECT_EQ(world->logic->gameType, Config::GameType::Normal);
        EXPECT_EQ(world->config->versionConfig, "seed-1");  // the game data came first
    }
}

TEST(NameFromNickname, GivesANameTheBackendTakes) {
    const struct {
        std::string nickname, name;
    } cases[] = {
        {"player1", "player1"},
        {"ab", "ab_player"},
        {"", "_player"},
        {"沙井玩家", "沙井玩家"},
        {"tab\there", "tabhere"},
        {std::string(30, 'n'), std::string(25, 'n')},
        {"\xff\xfe" "bad utf8", "bad utf8"},
        {std::string(24, 'x') + "沙井", std::string(24, 'x') + "沙"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameRoot::NameFromNickname(c.nickname), c.name) << c.nickname;
}

}  // namespace
}  // namespace onlinetest
