// The completions of the online operations. The first argument is a Config::ErrorCode,
// Success for success; InitCallback's is whether the player is new.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/Config.h"
#include "platform/backend/Records.h"

using SdkCallback = std::function<void(Config::ErrorCode)>;
// isNew: 0 a returning player (server data loaded), 1 a player without a display name.
using InitCallback = std::function<void(int isNew)>;
using NewPlayerCallback = std::function<void(Config::ErrorCode, std::optional<std::string> error)>;
using TitleDataCallback = std::function<void(Config::ErrorCode, std::optional<std::string> value)>;
using TitleDataListCallback =
    std::function<void(Config::ErrorCode, const std::map<std::string, std::string>* data)>;
using UserDataCallback = std::function<void(Config::ErrorCode, const backend::GetUserDataResult* result)>;
using DailyLevelDataCallback = std::function<void(Config::ErrorCode, std::optional<std::vector<uint8_t>> level)>;
using GetAllRankCallback = std::function<void(Config::ErrorCode, const backend::GetLeaderboardResult* result)>;
using GetAllRankOfMineCallback =
    std::function<void(Config::ErrorCode, const backend::GetLeaderboardAroundPlayerResult* result)>;
