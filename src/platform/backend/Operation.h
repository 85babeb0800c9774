// The backend operations by name, for the client's test hooks and the tools.
#pragma once

#include <optional>
#include <string_view>

namespace backend {

enum class Operation {
    LoginWithCustomID,
    UpdateUserTitleDisplayName,
    GetTitleData,
    GetTime,
    GetUserData,
    UpdateUserData,
    UpdatePlayerStatistics,
    GetPlayerStatistics,
    GetLeaderboard,
    GetLeaderboardAroundPlayer,
    GetUserInventory,
    ConsumeItem,
    UnlockContainerItem,
    UnlockContainerInstance,
    GetAdPlacements,
    ReportAdActivity,
    RewardAdActivity,
    WritePlayerEvent,
    ConsumeItems,
};
inline constexpr int kOperationCount = 19;

const char* OperationName(Operation op);
std::optional<Operation> ParseOperation(std::string_view name);

}  // namespace backend
