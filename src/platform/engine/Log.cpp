/*
 * Hands each line to stderr, the log file, the live captures and the sink, in that order. All of
 * it runs under the lock of one shared state, so lines from different threads do not mix and the
 * settings can change at any time.
 */
#include "platform/engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Worker threads log too: one lock guards the whole state.
struct LogState {
    // The sink is called with this lock held, so a sink that logs enters Write again on the same
    // thread; a plain mutex could not be locked twice.
    std::recursive_mutex mutex;
    // Not owned: each Capture adds itself when built and removes itself when destroyed.
    std::vector<Log::Capture*> captures;
    std::FILE* file = nullptr;
    bool quiet = false;
    std::function<void(const Log::Line&)> sink;
};

LogState& State() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState state;
    return state;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "info";
}

}  // namespace

void Log::Write(Level level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) {
        // A string_view need not end in a zero byte, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
        // Flushed line by line so that the last lines before a crash reach the file.
        std::fflush(s.file);
    }
    // Spares the copy of the text when nobody listens.
    if (s.captures.empty() && !s.sink) return;
    Line line{level, std::string(text)};
    for (Capture* c : s.captures) c->lines_.push_back(line);
    if (s.sink) s.sink(line);
}

// The old file is closed first; if the new one cannot be opened, file logging stays off. Mode 0600
// applies only when the file is created.
void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return;
    // The log lives in the data folder, which is the player's alone: so is the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) s.file = ::fdopen(fd, "a");
    // A successful fdopen takes over the descriptor; after a failed one it is still ours to close.
    if (fd >= 0 && !s.file) ::close(fd);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

void Log::SetSink(std::function<void(const Line&)> sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

Log::Capture::Capture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<std::string> Log::Capture::texts() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

// Compares whole lines: "read" does not match "cannot read".
bool Log::Capture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text == text; });
}

}  // namespace engine
