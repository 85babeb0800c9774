// The JSON form of a group record, shared by the saved game and the headless tools:
// {"groupType": n, "color": n, "rotateCount": n}.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "services/BockGroupType.h"

inline nlohmann::ordered_json BockGroupToJson(const BockGroupType& group) {
    nlohmann::ordered_json j;
    j["groupType"] = static_cast<int32_t>(group.groupType);
    j["color"] = static_cast<int32_t>(group.color);
    j["rotateCount"] = group.rotateCount;
    return j;
}
