/*
 * Builds the item table in a local object that is returned only after the last row has passed, so
 * a caller gets a whole table or none, and looks rows up by id.
 */
#include "config/TbItem.h"

#include <nlohmann/json.hpp>

std::optional<TbItem> TbItem::Deserialize(const nlohmann::json& json, std::string& error) {
    if (!json.is_array()) {
        error = "the item table must be a JSON array of rows";
        return std::nullopt;
    }
    TbItem table;
    size_t rowNumber = 0;
    for (const nlohmann::json& element : json) {
        ++rowNumber;
        std::string rowError;
        std::optional<Item> row = Item::DeserializeItem(element, rowError);
        if (!row) {
            error = "row " + std::to_string(rowNumber) + ": " + rowError;
            return std::nullopt;
        }
        if (table._dataMap.contains(row->Id)) {
            error = "row " + std::to_string(rowNumber) + ": id " + std::to_string(row->Id) +
                    " appears twice";
            return std::nullopt;
        }
        // The map gets a copy first because the next line moves the row's strings away.
        table._dataMap.emplace(row->Id, *row);
        table._dataList.push_back(std::move(*row));
    }
    return table;
}

const Item* TbItem::Get(int32_t id) const {
    const auto it = _dataMap.find(id);
    // The pointer leads into the map, so it must not outlive this table.
    return it == _dataMap.end() ? nullptr : &it->second;
}
