// What the headless tools share: parsing of their "--name value" options, numbers from the
// user, words of the user's input quoted in messages, and the JSON lines they print.
#pragma once

#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct ToolArgs {
    std::map<std::string, std::string> values;
    bool help = false;  // --help or -h was given
    std::string error;  // non-empty when the arguments did not parse

    // Accepts only the option names in `known`, each once and followed by a value, and
    // --help / -h anywhere.
    static ToolArgs Parse(const std::vector<std::string>& args,
                          const std::vector<std::string>& known);
    std::optional<std::string> Get(const std::string& name) const;
    // The first of `names` that was not given, or empty when all were.
    std::string Missing(const std::vector<std::string>& names) const;
};

// A whole decimal number from 0 to `max`, or nullopt (for a number that does not fit too).
std::optional<long long> ParseCount(const std::string& text, long long max = LLONG_MAX);
// A coordinate (screen pixels or world units) from -100,000 to 100,000, or nullopt.
std::optional<float> ParseCoordinate(const std::string& text);
// A word of the user's input for a message: at most 40 bytes, with control characters and
// bytes outside ASCII written as \xNN, so that no input can garble the terminal.
std::string Quoted(const std::string& word);
// Shortest decimal text of a float that reads back as the same float, as a JSON-ready double.
double ShortestDouble(float value);
// Writes a JSON file for the user (WriteOutputFile: only over a regular file or a new path),
// one member a line; text that is not UTF-8 is written with replacement characters. False with
// `error` naming the path and why.
bool WriteJsonFile(const std::string& path, const nlohmann::ordered_json& doc, std::string& error);
// Prints one JSON line on stdout and flushes it: a run that is stopped keeps what it printed.
// Text that is not UTF-8 is printed with replacement characters, never thrown on.
void PrintJsonLine(const nlohmann::ordered_json& line);
