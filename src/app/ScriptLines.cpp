/*
 * Open picks the stream, a file read whole into memory or standard input, and Next cuts lines from
 * it. Next dereferences that stream, so Open must have succeeded.
 */
#include "app/ScriptLines.h"

#include <algorithm>
#include <iostream>

#include "platform/engine/Resources.h"

bool ScriptLines::Open(const std::string& name, std::string& error) {
    if (name == "-") {
        in_ = &std::cin;
        return true;
    }
    std::string why;
    const auto bytes = engine::ReadFileBytes(name, kMaxScript, &why);
    if (!bytes) {
        error = "cannot read the script " + name + ": " + why;
        return false;
    }
    text_.str(std::string(bytes->begin(), bytes->end()));
    in_ = &text_;
    return true;
}

bool ScriptLines::Next(std::string& line, bool& tooLong) {
    // Holds 4097 bytes and the terminator: a line of exactly 4097 is caught by its size below, a
    // longer one by the fail bit.
    buffer_.resize(kMaxLine + 2);
    in_->getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    tooLong = in_->fail() && !in_->eof() && in_->gcount() > 0 &&
              static_cast<size_t>(in_->gcount()) >= kMaxLine + 1;
    if (!tooLong && in_->fail() && in_->gcount() == 0) return false;
    // The count includes the line break when there was one; a NUL byte stays in the line.
    auto n = static_cast<size_t>(in_->gcount());
    if (!in_->eof() && !in_->fail() && n > 0) --n;
    line.assign(buffer_.data(), std::min(n, kMaxLine + 1));
    if (line.size() > kMaxLine) tooLong = true;
    // Drops the failure but keeps end of file, so the next call reads nothing and returns false.
    in_->clear(in_->rdstate() & std::ios::eofbit);
    return true;
}
