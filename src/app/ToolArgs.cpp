#include "app/ToolArgs.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

ToolArgs ToolArgs::Parse(const std::vector<std::string>& args,
                         const std::vector<std::string>& known) {
    ToolArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            out.error = "unknown option " + name;
            return out;
        }
        if (i + 1 >= args.size()) {
            out.error = "option " + name + " needs a value";
            return out;
        }
        out.values[name] = args[++i];
    }
    return out;
}

std::optional<std::string> ToolArgs::Get(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::optional<long long> ParseCount(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < 0) return std::nullopt;
    return v;
}

double ShortestDouble(float value) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return value;
    *ptr = '\0';
    return std::strtod(buf, nullptr);
}
