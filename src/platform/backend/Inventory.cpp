#include "platform/backend/Inventory.h"

#include <limits>
#include <set>

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"

namespace backend {

namespace {

// ReadInstance relies on this column order, and the trailing space lets a WHERE clause follow. The
// inner join leaves out held items that have no catalog row.
constexpr const char* kInstanceColumns =
    "SELECT i.item_id, i.instance_id, c.item_class, c.display_name, i.remaining_uses, i.granted_ms "
    "FROM inventory i JOIN catalog c ON c.item_id = i.item_id ";

// Copies the row into a value, so the statement can be reused afterwards. UsesIncrementedBy is not
// set here; Grant fills it in.
ItemInstance ReadInstance(const Statement& q) {
    ItemInstance item;
    item.ItemId = q.Text(0);
    item.ItemInstanceId = q.Text(1);
    item.ItemClass = q.Text(2);
    item.DisplayName = q.Text(3);
    item.RemainingUses = static_cast<int32_t>(q.Int(4));
    item.PurchaseDate = q.Int(5);
    return item;
}

}  // namespace

bool Inventory::InCatalog(const std::string& itemId) {
    return db_.Prepare("SELECT 1 FROM catalog WHERE item_id = ?").BindAll(itemId).Step();
}

Inventory::CatalogEntry Inventory::RequireCatalog(const std::string& itemId) {
    Statement& q = db_.Prepare("SELECT display_name, item_class, uses_per_grant, is_container FROM catalog WHERE item_id = ?")
                       .BindAll(itemId);
    if (!q.Step()) throw Refusal(ErrorCode::ItemNotInCatalog, "the catalog has no item " + itemId);
    return {q.Text(0), q.Text(1), static_cast<int32_t>(q.Int(2)), q.Int(3) != 0};
}

// A further grant keeps the held instance's id and purchase date and only raises its uses. An item
// missing from the catalog is refused before anything is written.
ItemInstance Inventory::Grant(int64_t account, const std::string& itemId, int32_t count, int64_t now) {
    if (count < 1) throw Refusal(ErrorCode::InvalidParams, "a grant adds at least one unit");
    const CatalogEntry entry = RequireCatalog(itemId);
    // `count` is in grants, not uses: with 5 uses per grant and a count of 2, a player holding 3
    // gets 10 more and ends at 13.
    const int64_t added = static_cast<int64_t>(entry.uses) * count;
    Statement& held = db_.Prepare(std::string(kInstanceColumns) + "WHERE i.account = ? AND i.item_id = ?")
                          .BindAll(account, itemId);
    if (held.Step()) {
        ItemInstance item = ReadInstance(held);
        const int64_t uses = *item.RemainingUses + added;
        // Compared while still 64 bits wide, so a sum above 2147483647 is refused before the cast
        // below could change it.
        if (uses > std::numeric_limits<int32_t>::max())
            throw Refusal(ErrorCode::InvalidParams, "the player cannot hold more of item " + itemId);
        db_.Prepare("UPDATE inventory SET remaining_uses = ? WHERE instance_id = ?")
            .BindAll(uses, item.ItemInstanceId)
            .Run();
        item.RemainingUses = static_cast<int32_t>(uses);
        item.UsesIncrementedBy = static_cast<int32_t>(added);
        return item;
    }
    ItemInstance item;
    item.ItemId = itemId;
    item.ItemInstanceId = RandomHex(8);
    item.ItemClass = entry.itemClass;
    item.DisplayName = entry.name;
    item.RemainingUses = static_cast<int32_t>(added);
    item.UsesIncrementedBy = static_cast<int32_t>(added);
    item.PurchaseDate = now;
    db_.Prepare("INSERT INTO inventory(instance_id, account, item_id, remaining_uses, granted_ms) VALUES(?, ?, ?, ?, ?)")
        .BindAll(item.ItemInstanceId, account, itemId, added, now)
        .Run();
    return item;
}

// Keeps no record of having run, so a second call for the same account adds the items again.
void Inventory::GrantStartingItems(int64_t account, int64_t now) {
    std::vector<std::pair<std::string, int32_t>> items;
    Statement& q = db_.Prepare("SELECT item_id, count FROM starting_items ORDER BY position");
    while (q.Step()) items.emplace_back(q.Text(0), static_cast<int32_t>(q.Int(1)));
    for (const auto& [id, count] : items) Grant(account, id, count, now);
}

// An account that holds nothing gets an empty list.
std::vector<ItemInstance> Inventory::List(int64_t account) {
    std::vector<ItemInstance> items;
    Statement& q = db_.Prepare(std::string(kInstanceColumns) + "WHERE i.account = ? ORDER BY i.rowid").BindAll(account);
    while (q.Step()) items.push_back(ReadInstance(q));
    return items;
}

ConsumeItemResult Inventory::Consume(int64_t account, const ConsumeItemRequest& request) {
    if (request.ConsumeCount < 1)
        throw Refusal(ErrorCode::InvalidParams, "ConsumeCount must be at least 1")
            .Detail("ConsumeCount", std::to_string(request.ConsumeCount));
    // Selecting by account as well as instance is the ownership check; the writes below go by
    // instance id alone and depend on it.
    Statement& q = db_.Prepare("SELECT remaining_uses FROM inventory WHERE account = ? AND instance_id = ?")
                       .BindAll(account, request.ItemInstanceId);
    if (!q.Step())
        throw Refusal(ErrorCode::ItemNotFound, "the player holds no item instance " + request.ItemInstanceId);
    const int64_t uses = q.Int(0);
    if (request.ConsumeCount > uses)
        throw Refusal(ErrorCode::NoRemainingUses, "the item instance has " + std::to_string(uses) +
                                                      " uses left; cannot consume " +
                                                      std::to_string(request.ConsumeCount));
    const int64_t left = uses - request.ConsumeCount;
    // Consuming 1 of 3 stores 2. Consuming 3 of 3 deletes the row, and a later Grant then makes a
    // new instance with a new id.
    if (left == 0)
        db_.Prepare("DELETE FROM inventory WHERE instance_id = ?").BindAll(request.ItemInstanceId).Run();
    else
        db_.Prepare("UPDATE inventory SET remaining_uses = ? WHERE instance_id = ?")
            .BindAll(left, request.ItemInstanceId)
            .Run();
    // The id is returned even when the row is gone, with 0 uses left.
    return {request.ItemInstanceId, static_cast<int32_t>(left)};
}

std::vector<ConsumeItemResult> Inventory::ConsumeAll(int64_t account, const std::vector<ConsumeItemRequest>& items) {
    if (items.empty() || items.size() > kMaxConsumeItems)
        throw Refusal(ErrorCode::InvalidParams, "a request consumes 1 to " + std::to_string(kMaxConsumeItems) +
                                                    " item instances")
            .Detail("Items", std::to_string(items.size()));
    std::set<std::string> named;
    for (const ConsumeItemRequest& item : items)
        if (!named.insert(item.ItemInstanceId).second)
            throw Refusal(ErrorCode::InvalidParams, "item instance " + item.ItemInstanceId + " is named twice");
    std::vector<ConsumeItemResult> results;
    results.reserve(items.size());
    for (const ConsumeItemRequest& item : items) results.push_back(Consume(account, item));
    return results;
}

UnlockContainerItemResult Inventory::Unlock(int64_t account, const ItemInstance& container, int64_t now) {
    // Read in full before any write, so the query is finished when Consume and Grant run.
    std::vector<std::string> contents;
    Statement& q = db_.Prepare("SELECT item_id FROM container_contents WHERE container_id = ? ORDER BY position")
                       .BindAll(container.ItemId);
    while (q.Step()) contents.push_back(q.Text(0));
    // Spends one use before granting, so a container that cannot be consumed throws here and gives
    // nothing. If a later Grant throws, the use is already spent unless a surrounding transaction
    // rolls back.
    Consume(account, {container.ItemInstanceId, 1});
    UnlockContainerItemResult result;
    result.UnlockedItemInstanceId = container.ItemInstanceId;
    for (const std::string& id : contents) result.GrantedItems.push_back(Grant(account, id, 1, now));
    return result;
}

// The catalog is asked first: an unknown item gives ItemNotInCatalog, a plain item InvalidParams,
// and only a real container the player lacks gives ContainerNotFound.
UnlockContainerItemResult Inventory::UnlockByItem(int64_t account, const std::string& containerItemId, int64_t now) {
    if (!RequireCatalog(containerItemId).container)
        throw Refusal(ErrorCode::InvalidParams, "item " + containerItemId + " is not a container");
    Statement& q = db_.Prepare(std::string(kInstanceColumns) + "WHERE i.account = ? AND i.item_id = ?")
                       .BindAll(account, containerItemId);
    if (!q.Step())
        throw Refusal(ErrorCode::ContainerNotFound, "Missing container: the player holds no " + containerItemId);
    return Unlock(account, ReadInstance(q), now);
}

UnlockContainerItemResult Inventory::UnlockByInstance(int64_t account, const std::string& instanceId, int64_t now) {
    Statement& q = db_.Prepare(std::string(kInstanceColumns) + "WHERE i.account = ? AND i.instance_id = ?")
                       .BindAll(account, instanceId);
    if (!q.Step())
        throw Refusal(ErrorCode::ContainerNotFound, "Missing container: the player holds no instance " + instanceId);
    const ItemInstance container = ReadInstance(q);
    // The item id is known only from the held instance, so the container check has to follow the
    // lookup, the reverse of UnlockByItem.
    if (!RequireCatalog(container.ItemId).container)
        throw Refusal(ErrorCode::InvalidParams, "item " + container.ItemId + " is not a container");
    return Unlock(account, container, now);
}

}  // namespace backend
