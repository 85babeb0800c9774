/*
 * Turns text values into typed ones by trimming blanks, parsing and refusing leftovers, and
 * renders a raw value for a log line. A failed parse yields nullopt instead of a default, so a
 * caller can tell a bad value from a real 0 or false.
 */
#include "online/TitleValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "online/DateTimeText.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds only `a`, so `b` must already be lower case: "TRUE" matches "true", but "true" would not
// match "TRUE".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<int32_t> TitleValue::Int(std::string_view text) {
    std::string_view s = Trim(text);
    // std::from_chars takes a minus sign but no plus, so "+5" would fail without this step.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing text such as "12a"; a number past 32 bits, such as
    // "2147483648", fails through `ec`.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> TitleValue::Float(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // std::from_chars also reads "inf" and "nan", which the finite check turns away.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> TitleValue::Bool(std::string_view text) {
    const std::string_view s = Trim(text);
    if (EqualsIgnoringCase(s, "true")) return true;
    if (EqualsIgnoringCase(s, "false")) return false;
    return std::nullopt;
}

std::optional<DateTime> TitleValue::Date(std::string_view text) { return DateTimeText::Parse(text); }

std::string TitleValue::Shown(std::string_view text) {
    constexpr size_t kMax = 80;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        // Unsigned, so byte 0xE9 compares as 233 and prints as \xE9 rather than as a sign-extended
        // int.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    // The dots stand outside the closing quote, so a cut value differs from one that itself ends
    // in dots.
    out += text.size() > kMax ? "\"..." : "\"";
    return out;
}
