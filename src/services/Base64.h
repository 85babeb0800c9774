// Standard Base64 text (with "=" padding) of bytes and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // Nullopt unless the text is whole Base64: a multiple of 4 characters of the standard
    // alphabet, with at most two "=" and only at the end. No whitespace is skipped.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};
