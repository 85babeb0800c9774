/*
 * Opens a file, checks it through its descriptor and maps it whole, read-only. The object is the
 * mapping's single owner: moves empty the source, and Unmap releases it on destruction or
 * assignment. A null `data_` means that nothing is mapped.
 */
#include "platform/engine/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Why `fd` cannot be mapped whole; empty when it can.
std::string Unmappable(int fd, size_t maxBytes, size_t* size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    // mmap refuses a length of 0, and ruling out negative sizes makes the unsigned casts below
    // exact.
    if (st.st_size <= 0) return "is empty";
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return "is larger than " + std::to_string(maxBytes) + " bytes";
    *size = static_cast<size_t>(st.st_size);
    return "";
}

}  // namespace

MappedFile::MappedFile(const std::string& path, size_t maxBytes, std::string* why) {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    size_t size = 0;
    // Checking the open descriptor, not the path, means the file checked is the one mapped even if
    // the path is replaced meanwhile.
    std::string reason = fd < 0 ? std::strerror(errno) : Unmappable(fd, maxBytes, &size);
    if (reason.empty()) {
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            reason = std::strerror(errno);
        } else {
            data_ = static_cast<const uint8_t*>(p);
            size_ = size;
        }
    }
    if (fd >= 0) ::close(fd);  // a mapping keeps its file
    if (why) *why = reason;
}

MappedFile::~MappedFile() { Unmap(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test a self-move would unmap the very bytes it is meant to keep.
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::Unmap() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
    // Cleared so that a second Unmap does nothing.
    data_ = nullptr;
    size_ = 0;
}

}  // namespace engine
