// The catalog and each player's items. An account holds one stacked instance per item id;
// granting adds uses to it, consuming takes uses away, and an instance left with no uses is
// removed. A container is an item whose catalog entry lists contents: unlocking it takes one
// unit and grants each listed item once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Database.h"
#include "platform/backend/Records.h"

namespace backend {

class Inventory {
public:
    explicit Inventory(Database& db) : db_(db) {}

    // Grants `count` units of `itemId`; the result is the stack after the grant.
    ItemInstance Grant(int64_t account, const std::string& itemId, int32_t count, int64_t now);
    void GrantStartingItems(int64_t account, int64_t now);
    std::vector<ItemInstance> List(int64_t account);
    ConsumeItemResult Consume(int64_t account, const ConsumeItemRequest& request);
    // Consumes every entry or, when any is refused, none (the caller's transaction rolls back):
    // refused are an empty or oversized list and an instance named twice, then each entry as
    // Consume refuses it.
    std::vector<ConsumeItemResult> ConsumeAll(int64_t account, const std::vector<ConsumeItemRequest>& items);
    UnlockContainerItemResult UnlockByItem(int64_t account, const std::string& containerItemId, int64_t now);
    UnlockContainerItemResult UnlockByInstance(int64_t account, const std::string& instanceId, int64_t now);
    bool InCatalog(const std::string& itemId);

private:
    struct CatalogEntry {
        std::string name, itemClass;
        int32_t uses = 1;
        bool container = false;
    };
    CatalogEntry RequireCatalog(const std::string& itemId);
    UnlockContainerItemResult Unlock(int64_t account, const ItemInstance& container, int64_t now);
    Database& db_;
};

}  // namespace backend
