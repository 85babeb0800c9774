/*
 * Turns operations into their names and back through one table indexed by the enum's value.
 */
#include "platform/backend/Operation.h"

namespace backend {

namespace {

// The entries stand in the enumerators' order, since both functions take an operation's number as
// its index here. A list shorter than kOperationCount would still compile and end in null
// pointers.
constexpr const char* kNames[kOperationCount] = {
    "LoginWithCustomID",  "UpdateUserTitleDisplayName", "GetTitleData",
    "GetTime",            "GetUserData",                "UpdateUserData",
    "UpdatePlayerStatistics", "GetPlayerStatistics",    "GetLeaderboard",
    "GetLeaderboardAroundPlayer", "GetUserInventory",   "ConsumeItem",
    "UnlockContainerItem", "UnlockContainerInstance",   "GetAdPlacements",
    "ReportAdActivity",   "RewardAdActivity",           "WritePlayerEvent",
    "ConsumeItems",
};

}  // namespace

const char* OperationName(Operation op) { return kNames[static_cast<int>(op)]; }

std::optional<Operation> ParseOperation(std::string_view name) {
    for (int i = 0; i < kOperationCount; ++i)
        if (name == kNames[i]) return static_cast<Operation>(i);
    return std::nullopt;
}

}  // namespace backend
