/*
 * Turns command-line words into option values and numbers, and formats what the tools print or
 * save. Bad input is reported through an error string or an empty optional rather than an
 * exception, so a tool must check those before it uses a result.
 */
#include "app/ToolArgs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Resources.h"

ToolArgs ToolArgs::Parse(const std::vector<std::string>& args,
                         const std::vector<std::string>& known) {
    ToolArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            out.help = true;
            continue;
        }
        // Parsing stops at the first fault; `values` then holds only the options read before it.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            out.error = "unknown option " + Quoted(name);
            return out;
        }
        if (i + 1 >= args.size()) {
            out.error = "option " + name + " needs a value";
            return out;
        }
        if (out.values.count(name)) {
            out.error = "option " + name + " is given twice";
            return out;
        }
        // Steps over the value so that it is not read as an option name: after "--in", even
        // "--help" is taken as the file name.
        out.values[name] = args[++i];
    }
    return out;
}

std::optional<std::string> ToolArgs::Get(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::string ToolArgs::Missing(const std::vector<std::string>& names) const {
    for (const std::string& name : names)
        if (!values.count(name)) return name;
    return {};
}

std::optional<long long> ParseCount(const std::string& text, long long max) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars accepts a minus sign and stops at the first character that is not a digit, hence
    // the checks on v and ptr: "-5" and "12x" are both refused. A number too large for long long
    // sets ec.
    if (text.empty() || ec != std::errc() || ptr != end || v < 0 || v > max) return std::nullopt;
    return v;
}

std::optional<float> ParseCoordinate(const std::string& text) {
    constexpr float kMaxCoordinate = 100000;
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        // stof also reads a leading number, "inf" and "nan", so "12px" fails on `used` and the
        // other two on isfinite. Text without a number, or out of range, throws and ends in
        // nullopt.
        if (used == text.size() && std::isfinite(v) && std::fabs(v) <= kMaxCoordinate) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string Quoted(const std::string& word) {
    constexpr size_t kMax = 40;
    std::string out = "'";
    for (size_t i = 0; i < word.size() && i < kMax; ++i) {
        // As a signed char, a byte from 0x80 up would be negative and print as more than two hex
        // digits.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    // The limit counts input bytes, not output: 40 control bytes become 160 characters.
    if (word.size() > kMax) out += "...";
    return out + "'";
}

double ShortestDouble(float value) {
    char buf[32];
    // Widening 0.1f directly would show up in JSON as 0.10000000149011612; going through its
    // shortest text, "0.1", gives the double that prints as 0.1.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return value;
    *ptr = '\0';
    return std::strtod(buf, nullptr);
}

bool WriteJsonFile(const std::string& path, const nlohmann::ordered_json& doc, std::string& error) {
    const std::string text = doc.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::string why;
    if (engine::WriteOutputFile(path, text.data(), text.size(), why)) return true;
    error = "cannot write " + path + ": " + why;
    return false;
}

void PrintJsonLine(const nlohmann::ordered_json& line) {
    // An indent of -1 keeps the object on one line, so each call yields exactly one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
