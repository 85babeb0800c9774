/*
 * Keeps at most one unpaid start per account: a new start only renews the time, and taking it
 * deletes the row, so a second Take returns false.
 */
#include "platform/backend/UnpaidGames.h"

namespace backend {

void UnpaidGames::Started(int64_t account, int64_t now) {
    db_.Prepare("INSERT INTO unpaid_games(account, started_ms) VALUES(?, ?) "
                "ON CONFLICT(account) DO UPDATE SET started_ms = excluded.started_ms")
        .BindAll(account, now)
        .Run();
}

bool UnpaidGames::Take(int64_t account) {
    db_.Prepare("DELETE FROM unpaid_games WHERE account = ?").BindAll(account).Run();
    // This must directly follow the DELETE, whose row count it reads.
    return db_.Changes() > 0;
}

}  // namespace backend
