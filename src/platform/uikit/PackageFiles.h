// The files of one package while it loads, as each of its readers sees them: a file's JSON by
// its path inside the package folder, messages that name the file being read, and the item
// names and ids taken so far (components and images share one set). Faults are thrown as
// PackageError; the package loader turns the first one into its one message.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/uikit/JsonFields.h"
#include "platform/uikit/Package.h"

namespace uikit {

class PackageFiles {
public:
    // `loaded`: packages loaded earlier, which addresses may name.
    PackageFiles(const engine::Resources& resources, Package& package,
                 const std::vector<std::unique_ptr<Package>>& loaded);

    Package& package() const { return package_; }
    const std::vector<std::unique_ptr<Package>>& loaded() const { return loaded_; }

    bool Exists(const std::string& file) const;
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& file) const;
    // The parsed file, which messages name from now on.
    nlohmann::json ReadJson(const std::string& file);
    // Messages name `file` from now on.
    void SetFile(const std::string& file) { file_ = file; }
    // "PATH/FILE", or "PATH/FILE: inside".
    std::string Where(const std::string& inside = {}) const;

    // Takes a new item's name and id; fails through `f` when one is malformed or taken.
    void ClaimItemName(const JsonFields& f, const std::string& name, const std::string& id);
    // Only letters and digits, `minLength` to `maxLength` of them.
    static bool IsIdText(const std::string& s, size_t minLength, size_t maxLength);

private:
    const engine::Resources& resources_;
    Package& package_;
    const std::vector<std::unique_ptr<Package>>& loaded_;
    std::string file_;
    std::set<std::string> names_, ids_;
};

}  // namespace uikit
