// Each player's own key-value records ("PlayerData" holds the daily tries).
#pragma once

#include <cstdint>

#include "platform/backend/Database.h"
#include "platform/backend/Records.h"

namespace backend {

class UserData {
public:
    explicit UserData(Database& db) : db_(db) {}
    GetUserDataResult Get(int64_t account, const std::vector<std::string>& keys);
    // What one account may keep: the game itself keeps one record of a few hundred bytes.
    static constexpr int64_t kMaxKeysPerAccount = 32, kMaxBytesPerAccount = 100'000;

    // Refuses more than 10 keys, keys outside 1..64 characters, values over 30,000 bytes, and
    // an update that leaves the account with more keys or bytes (keys and values) than it may
    // keep and more than it had (the caller's transaction then keeps nothing of it).
    UpdateUserDataResult Update(int64_t account, const UpdateUserDataRequest& request, int64_t now);

private:
    struct Usage {
        int64_t keys = 0, bytes = 0;
    };
    Usage UsageOf(int64_t account);
    int64_t Version(int64_t account);
    Database& db_;
};

}  // namespace backend
