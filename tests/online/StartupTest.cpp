/*
 * Runs a table of nicknames through GameRoot::NameFromNickname and compares the name that comes
 * back; the function is static, so no world or backend is set up.
 */
#include <gtest/gtest.h>

#include "OnlineWorld.h"
#include "services/GameRoot.h"

namespace onlinetest {
namespace {

TEST(NameFromNickname, GivesANameTheBackendTakes) {
    const struct {
        std::string nickname, name;
    } cases[] = {
        {"player1", "player1"},
        {"ab", "ab_player"},
        {"", "_player"},
        {"沙井玩家", "沙井玩家"},
        {"tab\there", "tabhere"},
        {std::string(30, 'n'), std::string(21, 'n')},  // room for the four digits
        {"\xff\xfe" "bad utf8", "bad utf8"},
        {std::string(20, 'x') + "沙井", std::string(20, 'x') + "沙"},
        {"Sa\xe2\x80\x8bndy\xe2\x80\xae", "Sandy"},  // a zero-width space, a direction override
    };
    // The cut counts characters, not bytes: of twenty x's and two Chinese characters, 21 stay
    // whole.
    for (const auto& c : cases) EXPECT_EQ(GameRoot::NameFromNickname(c.nickname), c.name) << c.nickname;
}

}  // namespace
}  // namespace onlinetest
