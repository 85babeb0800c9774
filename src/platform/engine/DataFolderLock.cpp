#include "platform/engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr size_t kMaxHolderBytes = 200;
// The holder writes its name right after it takes the lock: a moment to read it.
constexpr int kNameTries = 10;
constexpr auto kNameWait = std::chrono::milliseconds(10);

// Closes a descriptor at the end of a scope unless it is kept.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Keep() { return std::exchange(fd, -1); }
};

// "HOLDER (pid N)" from the text "N HOLDER\n", or empty when it is not of that form.
std::string ParseHolder(const std::string& text) {
    const size_t space = text.find(' ');
    const size_t end = text.find('\n');
    if (space == 0 || space == std::string::npos || end == std::string::npos || end < space) return {};
    const std::string pid = text.substr(0, space), name = text.substr(space + 1, end - space - 1);
    if (pid.find_first_not_of("0123456789") != std::string::npos || name.empty()) return {};
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return {};
    return name + " (pid " + pid + ")";
}

// "HOLDER (pid N)" from the lock file, or "another program" while it names no one.
std::string ReadHolder(int fd) {
    for (int k = 0; k < kNameTries; ++k) {
        char buf[kMaxHolderBytes];
        const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
        const std::string name = n > 0 ? ParseHolder(std::string(buf, static_cast<size_t>(n))) : "";
        if (!name.empty()) return name;
        std::this_thread::sleep_for(kNameWait);
    }
    return "another program";
}

// Opens the lock file, made where none is. Not through a link, and never waiting on a FIFO
// put in its place. In a folder this program cannot write, an existing lock file is opened
// for reading (flock needs no more); `none` says there is none there.
int OpenLockFile(const std::string& path, bool& none) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    const int readOnly = ::open(path.c_str(), O_RDONLY | kFlags);
    none = readOnly < 0 && errno == ENOENT;
    return readOnly;
}

}  // namespace

bool DataFolderLock::Take(const std::string& folder, const std::string& holder, std::string& error) {
    Release();
    const std::string path = folder + "/" + kFileName;
    const auto fail = [&](const std::string& why) {
        error = "cannot lock the data folder " + folder + " through " + path + ": " + why;
        return false;
    };
    bool none = false;
    Descriptor file{OpenLockFile(path, none)};
    // A folder this program cannot write to, and no lock file in it: it can lose nothing here.
    if (none) return true;
    if (file.fd < 0) return fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return fail(std::strerror(errno));
        error = "the data folder " + folder + " is in use by " + ReadHolder(file.fd);
        return false;
    }
    // The holder's name for the program that finds the folder in use (where it can be written).
    const std::string text = std::to_string(::getpid()) + " " + holder + "\n";
    if (::ftruncate(file.fd, 0) == 0 && ::pwrite(file.fd, text.data(), text.size(), 0) < 0)
        return fail(std::strerror(errno));
    fd_ = file.Keep();
    return true;
}

void DataFolderLock::Release() {
    // Closing the file lets go of the lock; the holder's name stays for no one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
