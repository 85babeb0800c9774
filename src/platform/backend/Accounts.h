// Player accounts of the service: one per custom id, with the ids the service gives out and
// the display name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Database.h"

namespace backend {

struct Account {
    int64_t id = 0;  // the row, used inside the service only
    std::string playFabId, customId, entityId;
    std::optional<std::string> displayName;
    int64_t created = 0;
    std::optional<int64_t> lastLogin;
};

class Accounts {
public:
    explicit Accounts(Database& db) : db_(db) {}

    std::optional<Account> FindByCustomId(const std::string& customId);
    std::optional<Account> FindByPlayFabId(const std::string& playFabId);
    std::optional<Account> FindById(int64_t id);
    std::vector<Account> All();
    Account Create(const std::string& customId, int64_t now);
    void RecordLogin(int64_t id, int64_t now);
    void SetDisplayName(int64_t id, const std::string& name);

    // Why the service refuses `name` as a display name, or empty when it is allowed: 3 to 25
    // characters (UTF-8 code points), well-formed UTF-8, no control or format characters.
    static std::string DisplayNameFault(const std::string& name);

private:
    std::optional<Account> FindWhere(const char* sql, const std::string* text, int64_t number);
    Database& db_;
};

}  // namespace backend
