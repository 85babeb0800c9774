// Parsing of the headless tools' "--name value" options.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ToolArgs {
    std::map<std::string, std::string> values;
    std::string error;  // non-empty when the arguments did not parse

    // Accepts only the option names in `known`, each followed by a value.
    static ToolArgs Parse(const std::vector<std::string>& args,
                          const std::vector<std::string>& known);
    std::optional<std::string> Get(const std::string& name) const;
};

// A whole non-negative decimal number, or nullopt.
std::optional<long long> ParseCount(const std::string& text);
// Shortest decimal text of a float that reads back as the same float, as a JSON-ready double.
double ShortestDouble(float value);
