/*
 * Keeps the held items in a list and in a map by item id, both pointing at the same entries.
 * LoadPackage rebuilds both from the backend's instances; after that, consumption looks entries up
 * by instance id, while grants look them up by item id. GetClonePackage hands out copies, so
 * changes made to them do not reach the inventory.
 */
#include "online/PlayerData.h"

#include <algorithm>
#include <charconv>

#include "config/TbItem.h"
#include "platform/engine/Log.h"

std::optional<int32_t> PlayerData::ItemIdOf(const std::string& itemId) {
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(itemId.data(), itemId.data() + itemId.size(), id);
    // The whole text must be used: "10001" passes, while "10001a", an empty text or a number
    // beyond 32 bits gives none. A leading minus is accepted, a plus or a blank is not.
    if (itemId.empty() || ec != std::errc() || end != itemId.data() + itemId.size()) return std::nullopt;
    return id;
}

void PlayerData::LoadPackage(const std::vector<backend::ItemInstance>& instances) {
    package.emplace();
    // Both views are created together, since Remove uses the map after its callers have checked
    // only the list. If two instances share an item id, both stay in the list and the map points
    // at the later one.
    packageMap.emplace();
    for (const backend::ItemInstance& item : instances) {
        const auto id = ItemIdOf(item.ItemId);
        if (!id || !item.RemainingUses) {
            engine::Log::Warning("inventory: item " + item.ItemId + " (instance " + item.ItemInstanceId +
                                 ") has no decimal id or no remaining uses and is left out");
            continue;
        }
        auto goods = std::make_shared<GoodsInfo>(GoodsInfo{*id, *item.RemainingUses, item.ItemInstanceId});
        package->push_back(goods);
        (*packageMap)[*id] = goods;
    }
}

std::vector<PlayerData::Goods>::iterator PlayerData::Find(const std::string& instanceId) {
    // This iterator belongs to no vector and must not be compared with end(), so callers check the
    // package first.
    if (!package) return {};
    return std::find_if(package->begin(), package->end(),
                        [&](const Goods& g) { return g->ItemInstanceId == instanceId; });
}

// Takes the entry out of both views; the map keeps an entry of the same item id that is
// another instance.
void PlayerData::Remove(std::vector<Goods>::iterator entry) {
    // A copy of the pointer, not a reference: erasing the list entry would leave a reference
    // dangling before the map is compared.
    const Goods goods = *entry;
    package->erase(entry);
    if (auto it = packageMap->find(goods->goodsId); it != packageMap->end() && it->second == goods)
        packageMap->erase(it);
}

// The count is what remains, not what was used: after one of three is consumed, pass 2.
void PlayerData::RemoveItemByInstanceId(const std::string& instanceId, int32_t count) {
    if (!package) return;
    const auto entry = Find(instanceId);
    if (entry == package->end()) return;
    if (count == 0)
        Remove(entry);
    else
        (*entry)->count = count;
}

void PlayerData::RemoveOneItemByInstanceId(const std::string& instanceId) {
    if (!package) return;
    const auto entry = Find(instanceId);
    if (entry == package->end()) return;
    // The last unit removes the entry, so no entry is left at 0 by this path.
    if ((*entry)->count == 1)
        Remove(entry);
    else
        --(*entry)->count;
}

void PlayerData::AddGranted(const backend::ItemInstance& item) {
    const auto id = ItemIdOf(item.ItemId);
    if (!id) {
        engine::Log::Warning("inventory: granted item " + item.ItemId + " has no decimal id and is left out");
        return;
    }
    // A grant may come before the first load; a later LoadPackage replaces what is collected here.
    if (!package) package.emplace();
    if (!packageMap) packageMap.emplace();
    if (auto it = packageMap->find(*id); it != packageMap->end()) {
        // Each granted instance adds one unit, whatever its own remaining uses say. The entry
        // keeps its first instance id, and the granted one is not stored.
        ++it->second->count;
        return;
    }
    auto goods = std::make_shared<GoodsInfo>(GoodsInfo{*id, 1, item.ItemInstanceId});
    package->push_back(goods);
    (*packageMap)[*id] = goods;
}

void PlayerData::AddItemByReward(const backend::AdRewardResults& rewards) {
    for (const backend::ItemInstance& item : rewards.GrantedItems) AddGranted(item);
}

void PlayerData::AddItemByContainer(const std::vector<backend::ItemInstance>& granted) {
    for (const backend::ItemInstance& item : granted) AddGranted(item);
}

std::map<int32_t, GoodsInfo> PlayerData::GetClonePackage() const {
    std::map<int32_t, GoodsInfo> clones;
    if (!package) return clones;
    for (const Goods& goods : *package) {
        // Without an item table no entry counts as a skill and the result is empty. Of two entries
        // with the same item id the later one in the list is kept.
        const Item* row = itemTable ? itemTable->Get(goods->goodsId) : nullptr;
        if (row && row->SkillType != item::SkillType::NOTSKILL) clones[goods->goodsId] = goods->Clone();
    }
    return clones;
}
