// The game's log: lines at information, warning or error level, written as they stand to
// stderr and (when set) to the log file. Tests capture the lines with Log::Capture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }
    static void Write(Level level, std::string_view text);

    // Appends every line to this file too (empty path: no file).
    static void SetFile(const std::string& path);
    // Silences stderr (the headless tools print lines their own way through a sink).
    static void SetQuiet(bool quiet);
    // One extra receiver of every line; the headless tools use it. Empty function: none.
    static void SetSink(std::function<void(const Line&)> sink);

    // While alive, records every line written (nesting is allowed; each sees all lines).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& lines() const { return lines_; }
        std::vector<std::string> texts() const;
        bool Contains(std::string_view text) const;

    private:
        friend class Log;
        std::vector<Line> lines_;
    };
};

}  // namespace engine
