// Read-only game resources under the assets folder, addressed by relative path
// ("DataTable/item.json", "images/palette.png").
#pragma once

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
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
// Writes through a temporary file in the same folder, flushed, then renamed over `path`.
// False when any step failed; the old file is then left as it was.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace engine
