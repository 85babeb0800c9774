// One kind of item the player holds: the item id (which keys the item table), how many,
// and the backend's id of the item instance when there is one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class GoodsInfo {
public:
    int32_t goodsId = 0;
    int32_t count = 1;
    std::optional<std::string> ItemInstanceId;

    GoodsInfo Clone() const { return *this; }
};
