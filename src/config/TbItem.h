// The item table: every item row by its id, and the rows in file order.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "config/Item.h"

class TbItem {
public:
    TbItem() = default;

    // Builds the table from a JSON array of rows. A value that is not an array, a malformed
    // row or a second row with an id already seen fails the whole load; `error` then says
    // which row and why (rows counted from 1).
    static std::optional<TbItem> Deserialize(const nlohmann::json& json, std::string& error);

    // The row of `id`, or null when the table has no such id.
    const Item* Get(int32_t id) const;
    const Item* GetOrDefault(int32_t id) const { return Get(id); }

    const std::map<int32_t, Item>& DataMap() const { return _dataMap; }
    const std::vector<Item>& DataList() const { return _dataList; }

private:
    std::map<int32_t, Item> _dataMap;
    std::vector<Item> _dataList;
};
