// The title's key-value data: remote configuration and daily levels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/backend/Database.h"

namespace backend {

class TitleData {
public:
    explicit TitleData(Database& db) : db_(db) {}
    // The values of `keys` the title data has (all of it for no keys).
    std::map<std::string, std::string> Get(const std::vector<std::string>& keys);
    void Set(const std::string& key, const std::string& value);

private:
    Database& db_;
};

}  // namespace backend
