/*
 * Resolves file names against the package's folder and remembers which file is being read, so that
 * a fault found at any depth can say where it is. ReadJson sets that file and Where builds the
 * message prefix from it. The sets of claimed names and ids last as long as this object, that is
 * for one load.
 */
#include "platform/uikit/PackageFiles.h"

#include <algorithm>

namespace uikit {

namespace {

// "line 3, column 7" of a byte offset, for parse errors.
std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

PackageFiles::PackageFiles(const engine::Resources& resources, Package& package,
                           const std::vector<std::unique_ptr<Package>>& loaded)
    : resources_(resources), package_(package), loaded_(loaded) {}

bool PackageFiles::Exists(const std::string& file) const {
    return resources_.Exists(package_.path + "/" + file);
}

std::optional<std::vector<uint8_t>> PackageFiles::LoadBytes(const std::string& file) const {
    return resources_.LoadBytes(package_.path + "/" + file);
}

nlohmann::json PackageFiles::ReadJson(const std::string& file) {
    // Set before loading, so the messages below already name this file.
    file_ = file;
    const auto text = resources_.LoadText(package_.path + "/" + file);
    if (!text) throw PackageError(Where() + ": cannot read the file");
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw PackageError(Where() + ": not valid JSON at " + LineAndColumn(*text, e.byte));
    }
}

std::string PackageFiles::Where(const std::string& inside) const {
    return package_.path + "/" + file_ + (inside.empty() ? "" : ": " + inside);
}

void PackageFiles::ClaimItemName(const JsonFields& f, const std::string& name,
                                 const std::string& id) {
    if (name.empty() || name.find('/') != std::string::npos)
        f.Fail("\"name\" must be a name without \"/\"");
    if (!IsIdText(id, 1, 16)) f.Fail("\"id\" must be 1 to 16 letters or digits");
    // Names and ids are checked against each other too, because lookups accept either one. Nothing
    // is inserted until both checks pass, so an item may use the same text for its own name and
    // id.
    if (names_.count(name) || ids_.count(name)) f.Fail("the name " + Quoted(name) + " is taken");
    if (ids_.count(id) || names_.count(id)) f.Fail("the id " + Quoted(id) + " is taken");
    names_.insert(name);
    ids_.insert(id);
}

bool PackageFiles::IsIdText(const std::string& s, size_t minLength, size_t maxLength) {
    return s.size() >= minLength && s.size() <= maxLength &&
           std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

}  // namespace uikit
