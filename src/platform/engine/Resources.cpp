#include "platform/engine/Resources.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <stdio.h>  // renameat2
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "build_settings.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

std::string DefaultRoot() {
    const char* env = std::getenv("SANDWELL_ASSETS");
    return env && *env ? std::string(env) : std::string(build_settings::kAssetDir);
}

// Only plain relative paths below the root: no absolute path and no ".." step.
bool StaysInside(const std::string& relPath) {
    const std::filesystem::path p(relPath);
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path components, so "a..b/c" passes, while "a/../b" is refused although it
    // would resolve inside the root.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    // A write may take only part of the data, so the loop advances by what was accepted. Zero
    // progress counts as failure, which keeps it from spinning; an empty buffer succeeds without a
    // write.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; some file systems refuse to sync a folder, which is fine.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Resources::Resources(std::string root) : root_(root.empty() ? DefaultRoot() : std::move(root)) {}

std::string Resources::FullPath(const std::string& relPath) const {
    return (std::filesystem::path(root_) / relPath).string();
}

bool Resources::Exists(const std::string& relPath) const {
    if (!StaysInside(relPath)) {
        Log::Error("Resources: refusing a path outside the assets folder: " + relPath);
        return false;
    }
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return std::filesystem::is_regular_file(FullPath(relPath), ec);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& relPath) const {
    if (!StaysInside(relPath)) {
        Log::Error("Resources: refusing a path outside the assets folder: " + relPath);
        return std::nullopt;
    }
    return ReadFileBytes(FullPath(relPath));
}

std::optional<std::string> Resources::LoadText(const std::string& relPath) const {
    auto bytes = LoadBytes(relPath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

namespace {

std::optional<std::vector<uint8_t>> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::string TooLarge(size_t maxBytes) {
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

bool IsDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The pid of a temporary file name "<name>.tmp.<pid>.<n>", or -1.
long TempFileOwner(const std::string& name) {
    // Searches from the right, since the target's own name may contain ".tmp.". For
    // "save.tmp.412.3" the rest is "412.3", giving pid "412" and n "3".
    const size_t tmp = name.rfind(".tmp.");
    if (tmp == std::string::npos || tmp == 0) return -1;
    const std::string rest = name.substr(tmp + 5);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos) return -1;
    const std::string pid = rest.substr(0, dot), n = rest.substr(dot + 1);
    // At most nine digits, so that stol cannot overflow and the value fits a 32-bit pid.
    if (!IsDigits(pid) || !IsDigits(n) || pid.size() > 9) return -1;
    return std::stol(pid);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes,
                                                  std::string* why) {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Refuse(why, std::strerror(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Refuse(why, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return Refuse(why, "is a folder");
    if (!S_ISREG(st.st_mode)) return Refuse(why, "is not a regular file");
    if (st.st_size < 0 || static_cast<uintmax_t>(st.st_size) > maxBytes)
        return Refuse(why, TooLarge(maxBytes));
    // One byte more than the file: its end is seen without growing the buffer, which would
    // double what the bytes hold for as long as they are kept.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {  // the file has grown since fstat
            if (got > maxBytes) return Refuse(why, TooLarge(maxBytes));
            bytes.resize(std::min(got + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refuse(why, std::strerror(errno));
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) return Refuse(why, TooLarge(maxBytes));
    bytes.resize(got);
    return bytes;
}

bool WriteFileSynced(const std::string& path, const void* data, size_t size, mode_t mode) {
    // Non-blocking: a FIFO in the place of the file would otherwise wait for a reader.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    // A successful close may still change errno, so the write's reason is kept across it.
    const int why = errno;
    if (::close(fd) != 0) return false;
    errno = why;
    return ok;
}

namespace {

void UnlinkKeepingErrno(const std::string& path) {
    const int why = errno;  // the reason callers report, not the clean-up's
    ::unlink(path.c_str());
    errno = why;
}

// Writes `data` to a new file next to `path`, flushed; its name goes to `temp`. False (errno
// says why, and no file is left) when any step failed.
bool WriteTempFile(const std::string& path, const void* data, size_t size, mode_t mode, std::string& temp) {
    // A name of our own next to the target, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) UnlinkKeepingErrno(temp);
    return ok;
}

enum class Entry { None, Regular, Other };

// What is at `path`, its link not followed; for anything but a regular file or nothing, the
// reason it cannot be written over goes to `why`.
Entry Look(const std::string& path, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return Entry::None;
        why = std::strerror(errno);
        return Entry::Other;
    }
    if (S_ISREG(st.st_mode)) return Entry::Regular;
    const char* what = S_ISLNK(st.st_mode)                         ? "a symbolic link"
                       : S_ISDIR(st.st_mode)                       ? "a folder"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISFIFO(st.st_mode)                      ? "a FIFO"
                       : S_ISSOCK(st.st_mode)                      ? "a socket"
                                                                   : "something else";
    why = std::string("is ") + what + ", not a regular file";
    return Entry::Other;
}

enum class Placed { Done, PathChanged, Failed };

// Renames our file `temp` to `path`, which held `was` when looked at, replacing nothing that
// came there since: a new path only while it is still free; a regular file by an exchange,
// undone when what came back from the path is not a regular file. Failed: errno or `why` says
// why. `temp` is cleared once it no longer names our file.
Placed Place(std::string& temp, const std::string& path, Entry was, std::string& why) {
    const unsigned flags = was == Entry::None ? RENAME_NOREPLACE : RENAME_EXCHANGE;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), flags) != 0) {
        if (errno == (was == Entry::None ? EEXIST : ENOENT)) return Placed::PathChanged;
        if (errno != EINVAL) return Placed::Failed;
        // A file system without these renames: the plain one, after the look above.
        if (::rename(temp.c_str(), path.c_str()) != 0) return Placed::Failed;
        temp.clear();
        return Placed::Done;
    }
    const bool replaced = was == Entry::None || Look(temp, why) == Entry::Regular;
    // Our file back under its own name, and what the path held back in its place.
    if (!replaced && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
        temp.clear();  // what the path held stays under the temporary name, not removed
        return Placed::Failed;
    }
    if (was != Entry::None) ::unlink(temp.c_str());  // the old file, or ours when refused
    temp.clear();
    return replaced ? Placed::Done : Placed::Failed;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, mode_t mode) {
    std::string temp;
    if (!WriteTempFile(path, data, size, mode, temp)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        UnlinkKeepingErrno(temp);
        return false;
    }
    SyncFolder(std::filesystem::path(path).parent_path());
    return true;
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& why) {
    why.clear();
    std::string temp;
    // A path that changes between the look and the rename is looked at again, a few times.
    for (int tries = 0; tries < 3 && why.empty(); ++tries) {
        const Entry was = Look(path, why);
        if (was == Entry::Other) break;
        if (temp.empty() && !WriteTempFile(path, data, size, kSharedFile, temp)) {
            why = std::strerror(errno);
            return false;
        }
        const Placed placed = Place(temp, path, was, why);
        if (placed == Placed::Done) {
            SyncFolder(std::filesystem::path(path).parent_path());
            return true;
        }
        if (placed == Placed::Failed && why.empty()) why = std::strerror(errno);
    }
    if (why.empty()) why = "it keeps changing while it is written";
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
}

int RemoveStaleTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const long pid = TempFileOwner(entry.path().filename().string());
        // Skips names that are not temporary files, and this process's own, which another thread
        // may still be writing. Pid 0 must not reach kill, where it means the whole process group.
        if (pid <= 0 || pid == ::getpid()) continue;
        // A writer that still runs may be about to rename its file: leave that one alone.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rm;
        if (entry.is_regular_file(rm) && std::filesystem::remove(entry.path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace engine
