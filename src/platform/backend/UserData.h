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
    // Refuses more than 10 keys, keys outside 1..64 characters and values over 30,000 bytes.
    UpdateUserDataResult Update(int64_t account, const UpdateUserDataRequest& request, int64_t now);

private:
    int64_t Version(int64_t account);
    Database& db_;
};

}  // namespace backend
