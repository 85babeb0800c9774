// The daily level as the backend's title data holds it: the text of a JSON object whose first
// member is a string, the Base64 text of one gzip stream of the level bytes (two cells per
// byte). The name of the member is not read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DailyLevelValue {
public:
    // The value of `level` as the level maker's tool writes it: {"levelData": "<Base64>"}.
    // Empty when the bytes cannot be compressed.
    static std::string Encode(const std::vector<uint8_t>& level);
    // The level bytes of a value, or nullopt with the reason in `error`. Only what Encode can
    // write is taken: a JSON object, a first member that is a string of Base64 text, one gzip
    // stream with nothing after it, and level data of whole rows that fit the well.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string& error);
    // What is wrong with daily level bytes (two cells per byte, whole rows of the well's
    // width, below its top row); empty when they are sound.
    static std::string LevelDataFault(const std::vector<uint8_t>& levelData);
};
