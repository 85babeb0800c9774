// The local copy of the player's inventory, with the daily-tries record, today's counters and
// the new-player gift flag. The inventory entries are shared between `package` (the order the
// backend returned them) and `packageMap` (by item id), so a change of count shows in both.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/GoodsInfo.h"
#include "platform/backend/Records.h"

class TbItem;

class PlayerData {
public:
    using Goods = std::shared_ptr<GoodsInfo>;

    std::optional<std::vector<Goods>> package;            // none until the first load
    std::optional<std::map<int32_t, Goods>> packageMap;   // none until the first load
    std::optional<nlohmann::ordered_json> playerDataJson;  // the daily-tries record
    int32_t leftCount = 0;
    int32_t addCount = 0;
    bool haveNewGift = false;
    std::map<std::string, int32_t> guidMap;  // games whose end-of-game gift was granted

    // Which items are skills (GetClonePackage); set by whoever builds the scene.
    const TbItem* itemTable = nullptr;

    // Replaces the inventory. An instance whose item id is not a decimal number or that has
    // no remaining-uses count cannot be held here: it is left out with a warning.
    void LoadPackage(const std::vector<backend::ItemInstance>& instances);
    // The remaining uses the backend reported after a consumption; 0 removes the entry.
    void RemoveItemByInstanceId(const std::string& instanceId, int32_t count);
    // One unit of an opened container.
    void RemoveOneItemByInstanceId(const std::string& instanceId);
    void AddItemByReward(const backend::AdRewardResults& rewards);
    void AddItemByContainer(const std::vector<backend::ItemInstance>& granted);
    // Copies of the skill entries by item id (containers left out), for the picking screen.
    std::map<int32_t, GoodsInfo> GetClonePackage() const;

    bool CheckGuid(const std::string& guid) const { return guidMap.count(guid) > 0; }
    void GameEnd(const std::string& guid) { guidMap[guid] = 1; }

    // The item id of a backend item, or none when it is not a decimal number.
    static std::optional<int32_t> ItemIdOf(const std::string& itemId);

private:
    void AddGranted(const backend::ItemInstance& item);
    void Remove(std::vector<Goods>::iterator entry);
    std::vector<Goods>::iterator Find(const std::string& instanceId);
};
