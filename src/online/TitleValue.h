// Reading the text values of the title data the way the game expects them: 32-bit whole
// numbers, numbers with a decimal point, switches and date-times. Each answers none for a
// value that does not parse, so the caller can stop and name the key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/DateTime.h"

class TitleValue {
public:
    // Blanks around and a sign allowed: " 1000", "-5".
    static std::optional<int32_t> Int(std::string_view text);
    // A finite number with a point as decimal separator and an optional exponent: "58", "2.5".
    static std::optional<float> Float(std::string_view text);
    // "true" or "false" in any letter case, blanks around allowed.
    static std::optional<bool> Bool(std::string_view text);
    static std::optional<DateTime> Date(std::string_view text);
    // The value as it can be shown in one log line: quoted, at most 80 bytes, control and
    // non-ASCII bytes written as \xNN.
    static std::string Shown(std::string_view text);
};
