// The game each player started that the gift paid once per game has not paid for yet. The
// service learns of a start from the count the game sends as it starts; a game's end reaches
// it only as telemetry that may arrive after the gift's claim, so the claim takes the start.
// One per player: games started and left without a gift do not add up.
#pragma once

#include <cstdint>

#include "platform/backend/Database.h"

namespace backend {

class UnpaidGames {
public:
    explicit UnpaidGames(Database& db) : db_(db) {}
    void Started(int64_t account, int64_t now);
    // True, and the game is paid, when the player has one started and unpaid.
    bool Take(int64_t account);

private:
    Database& db_;
};

}  // namespace backend
