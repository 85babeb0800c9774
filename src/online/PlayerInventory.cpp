/*
 * Keeps the local PlayerData in step with the backend inventory: an operation sends its request
 * through calls_ and changes `player` in the success reply, not before, so a refused call leaves
 * the copy as it was. Consuming a list has two stages that can also be called apart:
 * ConsumeRequestOf turns item ids into instances, and SendConsumeItems sends them. Opening a
 * container may fall back on GetCharacterInventory to refresh the copy before another try.
 */
#include "online/PlayerInventory.h"

#include <algorithm>
#include <utility>

#include "online/BackendCalls.h"
#include "online/OnlineDialogs.h"
#include "online/PlayerTelemetry.h"
#include "platform/engine/Log.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

void PlayerInventory::GetCharacterInventory(SdkCallback callBack) {
    Log::Info("查询背包");
    calls_.Send(&BackendClient::GetUserInventory, backend::GetUserInventoryRequest{},
                [this, callBack](const backend::GetUserInventoryResult& r) {
                    player.LoadPackage(r.Inventory);
                    Log::Info("查询背包完毕");
                    if (callBack) callBack(Code::Success);
                },
                [this, callBack](const BackendError& e) {
                    // callBack runs after a failed load too, so a caller that waits for the load
                    // can go on, as the retry in UnlockContainerAttempt does.
                    calls_.PlayFabErrorCommon(e, true, true);
                    if (callBack) callBack(Code::CommonError);
                });
}

void PlayerInventory::ConsumeItem(const std::string& instanceId, int count, SdkCallback callBack) {
    calls_.Send(&BackendClient::ConsumeItem, backend::ConsumeItemRequest{instanceId, count},
                [this, callBack](const backend::ConsumeItemResult& r) {
                    // The remaining uses come from the reply and not from subtracting `count`
                    // here, so the copy takes the backend's figure even if its own had drifted.
                    player.RemoveItemByInstanceId(r.ItemInstanceId, r.RemainingUses);
                    if (callBack) callBack(Code::Success);
                },
                [this](const BackendError& e) { calls_.PlayFabErrorCommon(e, true, true); });
}

void PlayerInventory::ConsumeItemList(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack) {
    // Nothing to consume needs no backend call: success is reported at once, before this method
    // returns.
    if (goodsList.empty()) {
        if (callBack) callBack(Code::Success);
        return;
    }
    // When no request can be built, ConsumeRequestOf has already shown why, and callBack does not
    // run.
    if (std::optional<backend::ConsumeItemsRequest> request = ConsumeRequestOf(goodsList))
        SendConsumeItems(std::move(*request), std::move(callBack), {});
}

std::optional<backend::ConsumeItemsRequest> PlayerInventory::ConsumeRequestOf(
    const std::vector<GoodsInfo>& goodsList) {
    // One entry per instance, of as many uses as the list names it, in the order of first
    // appearance.
    backend::ConsumeItemsRequest request;
    for (const GoodsInfo& goods : goodsList) {
        // Before the first load there is no map to search, and an empty iterator stands in for the
        // result. The condition below tests packageMap first, so that iterator is neither compared
        // nor dereferenced.
        const auto held =
            player.packageMap ? player.packageMap->find(goods.goodsId) : decltype(player.packageMap->end()){};
        if (!player.packageMap || held == player.packageMap->end() || !held->second->ItemInstanceId) {
            // Only held items can be chosen; one that is not held cannot start the game.
            const std::string why = "item " + std::to_string(goods.goodsId) + " is not in the inventory";
            Log::Error("ConsumeItemList: " + why);
            dialogs_.SetLoading(false);
            dialogs_.ShowMessage(Config::playfabError + why, {}, false);
            return std::nullopt;
        }
        const std::string& instance = *held->second->ItemInstanceId;
        // Repeats are summed into one entry: ids 10001, 10004, 10001, held as two instances, give
        // two entries with ConsumeCount 2 and 1.
        auto it = std::find_if(request.Items.begin(), request.Items.end(),
                               [&](const backend::ConsumeItemRequest& i) { return i.ItemInstanceId == instance; });
        if (it == request.Items.end())
            request.Items.push_back({instance, 1});
        else
            ++it->ConsumeCount;
    }
    return request;
}

void PlayerInventory::SendConsumeItems(backend::ConsumeItemsRequest request, SdkCallback callBack,
                                 std::function<void()> failed) {
    // Copied before `request` is moved into the call, for the log written after success.
    std::vector<backend::ConsumeItemRequest> asked = request.Items;
    calls_.Send(&BackendClient::ConsumeItems, std::move(request),
                [this, callBack, asked = std::move(asked)](const backend::ConsumeItemsResult& r) {
                    // Runs while `player` still holds the old counts; callBack comes after the
                    // removals and sees the new ones.
                    if (onConsumed) onConsumed();
                    for (const backend::ConsumeItemResult& item : r.Items)
                        player.RemoveItemByInstanceId(item.ItemInstanceId, item.RemainingUses);
                    for (const backend::ConsumeItemRequest& item : asked)
                        Log::Info(item.ItemInstanceId + " == " + std::to_string(item.ConsumeCount));
                    if (callBack) callBack(Code::Success);
                },
                [this, failed](const BackendError& e) {
                    if (failed) failed();
                    calls_.PlayFabErrorCommon(e, true, true);
                });
}

void PlayerInventory::UnlockContainer(const std::string& ItemId, SdkCallback callBack) {
    UnlockContainerAttempt(ItemId, std::move(callBack), kMissingContainerRetries);
}

void PlayerInventory::UnlockContainerAttempt(const std::string& ItemId, SdkCallback callBack, int retriesLeft) {
    calls_.Send(
        &BackendClient::UnlockContainerItem, backend::UnlockContainerItemRequest{ItemId},
        [this, callBack](const backend::UnlockContainerItemResult& r) {
            // One unit of the container goes and its contents are added before callBack runs, so
            // callBack finds both changes in `player`. The goods dialog comes last and leaves out
            // items whose id is not a decimal number.
            player.RemoveOneItemByInstanceId(r.UnlockedItemInstanceId);
            player.AddItemByContainer(r.GrantedItems);
            std::vector<GoodsInfo> shown;
            for (const backend::ItemInstance& item : r.GrantedItems)
                if (const auto id = PlayerData::ItemIdOf(item.ItemId)) shown.push_back(GoodsInfo{*id, 1, std::nullopt});
            if (callBack) callBack(Code::Success);
            if (!shown.empty()) dialogs_.ShowGoods(shown);
        },
        [this, ItemId, callBack, retriesLeft](const BackendError& e) {
            const std::string report = e.GenerateErrorReport();
            // With kMissingContainerRetries at 1, the first try has retriesLeft 1 and may go on to
            // the reload; the second has 0, so a repeated "Missing container" ends here like any
            // other error.
            if (report.find("Missing container") == std::string::npos || retriesLeft <= 0) {
                calls_.PlayFabErrorCommon(e, true, true);
                return;
            }
            // The local inventory was out of date: reload it and try once more.
            GetCharacterInventory([this, ItemId, callBack, retriesLeft, report](Code) {
                // The reload's code is not looked at: the retry is sent even if the reload failed,
                // and its own reply decides.
                telemetry_.GameErrorEvent("Deal!===" + report);
                UnlockContainerAttempt(ItemId, callBack, retriesLeft - 1);
            });
        });
}
