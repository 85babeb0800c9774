// The lines of a `sandwell play` script: a file (a regular file of bounded size) or standard
// input, read one bounded line at a time, so that a hostile script cannot run the tool out of
// memory.
#pragma once

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>

class ScriptLines {
public:
    static constexpr size_t kMaxLine = 4096;  // bytes of one script line
    static constexpr size_t kMaxScript = size_t{16} << 20;

    // `name` is a file, or "-" for standard input; false with `error` set when it cannot be read.
    bool Open(const std::string& name, std::string& error);
    // The next line; false at the end. A line longer than kMaxLine sets `tooLong`.
    bool Next(std::string& line, bool& tooLong);

private:
    std::istringstream text_;
    std::istream* in_ = nullptr;
    std::string buffer_;
};
