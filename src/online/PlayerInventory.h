// The player's inventory in the backend and its local copy: the load, the consumption of the
// items chosen for a game (one call for all of them, so that none is paid without the
// others) and the opening of containers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/OnlineCallbacks.h"
#include "online/PlayerData.h"

class BackendCalls;
class OnlineDialogs;
class PlayerTelemetry;

class PlayerInventory {
public:
    // Unlocks retried after "Missing container" (each after reloading the inventory) before
    // the backend's error is shown.
    static constexpr int kMissingContainerRetries = 1;

    PlayerData player;
    // Runs after every consumption of a list that the backend confirmed, before its completion.
    std::function<void()> onConsumed;

    PlayerInventory(BackendCalls& calls, OnlineDialogs& dialogs, PlayerTelemetry& telemetry)
        : calls_(calls), dialogs_(dialogs), telemetry_(telemetry) {}

    void GetCharacterInventory(SdkCallback callBack);
    void ConsumeItem(const std::string& instanceId, int count, SdkCallback callBack);
    // Consumes the chosen items (a use per entry) in one backend call: all of them, or none.
    void ConsumeItemList(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack);
    void UnlockContainer(const std::string& ItemId, SdkCallback callBack);

    // The one request that consumes `goodsList`, its uses summed by instance; none (and the
    // error shown) when an entry is not held.
    std::optional<backend::ConsumeItemsRequest> ConsumeRequestOf(const std::vector<GoodsInfo>& goodsList);
    // Sends it; `failed` runs before the error is shown.
    void SendConsumeItems(backend::ConsumeItemsRequest request, SdkCallback callBack, std::function<void()> failed);

private:
    void UnlockContainerAttempt(const std::string& ItemId, SdkCallback callBack, int retriesLeft);

    BackendCalls& calls_;
    OnlineDialogs& dialogs_;
    PlayerTelemetry& telemetry_;
};
