// Read-only game resources under the assets folder, addressed by relative path
// ("DataTable/item.json", "images/palette.png").
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    // `root` empty: $SANDWELL_ASSETS if set, else the build's asset folder.
    explicit Resources(std::string root = {});

    // A path that would leave the root (absolute, or with a ".." step) is refused with a log
    // line: false / nullopt. A missing file is nullopt without a log line.
    bool Exists(const std::string& relPath) const;
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& relPath) const;
    std::optional<std::string> LoadText(const std::string& relPath) const;
    std::string FullPath(const std::string& relPath) const;
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// Whole-file helpers shared by the loaders and the tools.

// The most any file is read whole unless the caller asks for less.
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;

// Reads a whole regular file of at most `maxBytes`. The file is opened without blocking, so
// a FIFO or a device in its place is refused at once instead of waited on. nullopt when it
// cannot be read, with the reason in `why` when given ("No such file or directory", "is a
// folder", "is not a regular file", "is larger than 1024 bytes", ...).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxBytes = kMaxFileBytes,
                                                  std::string* why = nullptr);

// File modes: data-folder files are private to the player; what a tool writes for the
// user gets the usual permissions (narrowed by the umask).
inline constexpr mode_t kPrivateFile = 0600;
inline constexpr mode_t kSharedFile = 0666;

// Writes through a temporary file in the same folder, flushed, then renamed over `path`.
// False (errno says why) when any step failed; the old file is then left as it was. The
// temporary file that a killed process leaves behind is named "<path>.tmp.<pid>.<n>" (see
// RemoveStaleTempFiles).
bool WriteFileAtomic(const std::string& path, const void* data, size_t size,
                     mode_t mode = kPrivateFile);
// Writes a file a tool makes for the user (a dump, a picture, a level): a new path, or a
// regular file replaced as WriteFileAtomic does (mode kSharedFile). Anything else at the path
// (a device, a FIFO, a socket, a folder, a symbolic link, which is not followed) is left as it
// is and refused; so is one that takes the path's place while the file is written. False with
// the reason in `why` ("is a device, not a regular file", "Permission denied", ...).
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& why);
// Writes `path` in place and flushes it to the disk before returning; false (errno says why)
// when it failed. An interrupted write
// leaves a partial file: callers must be able to tell (the save files carry a fingerprint).
bool WriteFileSynced(const std::string& path, const void* data, size_t size,
                     mode_t mode = kPrivateFile);
// Removes the temporary files of WriteFileAtomic in `folder` whose writing process no longer
// runs (a kill or a crash in the middle of a write). Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder);

}  // namespace engine
