#include "platform/engine/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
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

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 4096);  // the file may have grown
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    // A name of our own next to the target, so the rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(std::filesystem::path(path).parent_path());
    return true;
}

}  // namespace engine
