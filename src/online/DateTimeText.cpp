/*
 * Turns a DateTime into text by replacing pattern tokens, and reads typed date-times back with a
 * cursor that moves through the text from left to right. The small readers advance that cursor
 * only over what they accept, and Parse gives up at the first part that does not fit. Fields are
 * checked against the calendar and the clock before a value is returned.
 */
#include "online/DateTimeText.h"

#include <cstdio>

namespace {

// Pads with zeros to the width but never cuts: 7 at width 2 gives "07", 12345 at width 4 stays
// "12345".
std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads 1 to `maxDigits` digits at `pos`; none when there is no digit.
std::optional<int> Number(std::string_view text, size_t& pos, size_t maxDigits) {
    // The callers ask for at most four digits, so the int cannot overflow.
    int value = 0;
    size_t n = 0;
    while (pos < text.size() && n < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos, ++n;
    }
    if (n == 0) return std::nullopt;
    return value;
}

// The position stays put on a mismatch, so a caller can try another character at the same place.
bool Take(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string DateTimeText::Format(const DateTime& t, std::string_view pattern) {
    struct Token {
        std::string_view letters;
        int value;
        int width;
    };
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const Token tokens[] = {{"yyyy", t.year, 4}, {"MM", t.month, 2},  {"dd", t.day, 2},
                            {"HH", t.hour, 2},   {"hh", hour12, 2},   {"mm", t.minute, 2},
                            {"ss", t.second, 2}, {"fff", t.millisecond, 3}};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Token& token : tokens) {
            // Matching is case-sensitive, which keeps MM (month) apart from mm (minute). Near the
            // end substr gives a shorter piece that matches no token, so a lone "M" is copied as
            // it is.
            if (pattern.substr(i, token.letters.size()) == token.letters) {
                out += Digits(token.value, token.width);
                i += token.letters.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

std::string DateTimeText::General(const DateTime& t) { return Format(t, "MM/dd/yyyy HH:mm:ss"); }

std::optional<DateTime> DateTimeText::Parse(std::string_view raw) {
    const std::string_view text = Trim(raw);
    size_t pos = 0;
    DateTime t;
    const auto year = Number(text, pos, 4);
    // The year needs exactly four digits: "24-1-31" stops at position 2 and is refused.
    if (!year || pos != 4) return std::nullopt;
    // The character found here must also stand between month and day, so "2024-01/31" is refused.
    const char separator = pos < text.size() ? text[pos] : '\0';
    if (separator != '-' && separator != '/') return std::nullopt;
    ++pos;
    const auto month = Number(text, pos, 2);
    if (!month || !Take(text, pos, separator)) return std::nullopt;
    const auto day = Number(text, pos, 2);
    if (!day) return std::nullopt;
    t.year = *year, t.month = *month, t.day = *day;
    // The month is checked before DaysIn, which uses it as a table index.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month))
        return std::nullopt;
    if (pos == text.size()) return t;

    if (!Take(text, pos, ' ') && !Take(text, pos, 'T')) return std::nullopt;
    const auto hour = Number(text, pos, 2);
    if (!hour || !Take(text, pos, ':')) return std::nullopt;
    const auto minute = Number(text, pos, 2);
    if (!minute) return std::nullopt;
    std::optional<int> second = 0, millisecond = 0;
    if (Take(text, pos, ':')) {
        second = Number(text, pos, 2);
        if (!second) return std::nullopt;
        if (Take(text, pos, '.')) {
            const size_t start = pos;
            millisecond = Number(text, pos, 3);
            if (!millisecond) return std::nullopt;
            // Scales a short fraction to milliseconds: ".5" reads 5 and becomes 500, ".25" reads
            // 25 and becomes 250.
            for (size_t n = pos - start; n < 3; ++n) *millisecond *= 10;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;  // finer digits
        }
    }
    // Text left over after the time is refused, and so are 24:00 and a second of 60.
    if (pos != text.size() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    t.hour = *hour, t.minute = *minute, t.second = *second, t.millisecond = *millisecond;
    return t;
}
