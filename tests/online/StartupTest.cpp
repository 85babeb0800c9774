/*
 * Checks the display name built from a nickname: unprintable and malformed characters go, a short
 * name gains a suffix, a long one is cut.
 */
#include <gtest/gtest.h>

#include "OnlineWorld.h"
#include "services/GameRoot.h"

namespace onlinetest {
namespace {

TEST(NameFromNickname, GivesANameTheBackendTakes) {
    // The last row pins the limit to characters: 24 plus one three-byte character is 25.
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
