// Date-times as text: the formats the online code logs and keys its records with
// ("yyyyMMdd", "yyyy-MM-dd", "MM-dd HH:mm:ss", ...), the general form used for logs, and
// the reading of a date-time the maker typed into the title data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/DateTime.h"

class DateTimeText {
public:
    // Pattern letters: yyyy year, MM month, dd day, HH hour 0-23, hh hour 1-12, mm minute,
    // ss second, fff millisecond; any other character stands for itself.
    static std::string Format(const DateTime& t, std::string_view pattern);
    // The general form: "MM/dd/yyyy HH:mm:ss".
    static std::string General(const DateTime& t);
    // "2024-01-31", "2024/1/31", with an optional time "20:00", "20:00:05" or "20:00:05.250"
    // after a blank or a "T"; blanks around are allowed. None for anything else or for a
    // date that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);
};
