// Every table of the game data, built from their JSON files through a loader. There is one
// table, the item table.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "config/TbItem.h"

class Tables {
public:
    // Returns the parsed JSON of one table file (named without folder or extension), or none
    // with `error` saying why.
    using Loader =
        std::function<std::optional<nlohmann::json>(const std::string& file, std::string& error)>;

    // Builds every table with `loader`; on failure the tables stay as they were and `error`
    // names the file and what is wrong with it.
    bool Load(const Loader& loader, std::string& error);

    ::TbItem TbItem;
};
