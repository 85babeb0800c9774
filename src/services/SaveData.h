// The saved-game record: what a running game needs to resume in the same state.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/BockGroupType.h"

struct SaveData {
    std::vector<uint8_t> levelData;  // the level snapshot of the settled sand
    int32_t score = 0;
    int32_t comboTimes = 0;
    bool canReBirth = false;
    bool waitCreateNew = false;
    std::vector<int32_t> skillList;  // item ids in the skill bag
    float playTimeSec = 0;
    int32_t playtimeMin = 0;
    int32_t matchTimes = 0;
    std::map<std::string, int32_t> matchComboTimes;
    std::map<std::string, int32_t> matchComboBlockNum;
    int32_t useItemTimes = 0;
    bool usedReborn = false;
    std::string gameGuid;
    int32_t dailyStartDay = 0;
    double normalSpeed = 27;
    int32_t ColorNum = 4;
    std::vector<BockGroupType> groupQue;  // the falling group first, when one is falling
    bool newHold = false;
    BockGroupType curGroup;
    std::optional<BockGroupType> holdGroup;
};
