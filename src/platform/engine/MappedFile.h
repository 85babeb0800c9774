// A regular file mapped read-only into memory: its bytes are read from the disk as they are
// first touched, and only the touched pages take memory (the system may drop them again).
// Files that are replaced by a rename, as packages replace system files, stay whole under
// the mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class MappedFile {
public:
    MappedFile() = default;
    // Maps `path` when it is a regular file of 1 to `maxBytes` bytes; else empty, with the
    // reason in `why` when given.
    MappedFile(const std::string& path, size_t maxBytes, std::string* why = nullptr);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    void Unmap();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace engine
