/*
 * Fills the package under construction from package.json. Its own name and id come first and are
 * checked against the packages already loaded, then each list entry becomes a ComponentItem that
 * knows only its name, id, file and package. A fault ends the reading at once.
 */
#include "platform/uikit/PackageDescReader.h"

#include "platform/uikit/Url.h"

namespace uikit {

void PackageDescReader::Read() {
    const nlohmann::json root = files_.ReadJson("package.json");
    Package& package = files_.package();
    JsonFields f(root, files_.Where());
    package.name = f.String("name");
    package.id = f.String("id");
    if (package.name.empty() || package.name.find('/') != std::string::npos)
        f.Fail("\"name\" must be a name without \"/\"");
    // UrlOf joins package id and item id without a separator, so the fixed length marks where one
    // ends.
    if (!PackageFiles::IsIdText(package.id, Url::kPackageIdLength, Url::kPackageIdLength))
        f.Fail("\"id\" must be exactly 8 letters or digits");
    for (const auto& p : files_.loaded())
        if (p->name == package.name || p->id == package.id)
            f.Fail("a package named " + Quoted(p->name) + " with id " + Quoted(p->id) +
                   " is loaded already");
    const nlohmann::json* list = f.Raw("components");
    if (!list || !list->is_array()) f.Fail("\"components\" must be a list");
    for (size_t i = 0; i < list->size(); ++i) ReadComponentEntry((*list)[i], i);
    f.CheckAllRead();
}

void PackageDescReader::ReadComponentEntry(const nlohmann::json& value, size_t index) {
    JsonFields c(value, files_.Where("components[" + std::to_string(index) + "]"));
    ComponentItem item;
    item.name = c.String("name");
    item.id = c.String("id");
    // Without "file", the name "GameView" gives "components/GameView.json".
    item.file = c.String("file", "components/" + item.name + ".json");
    item.package = &files_.package();
    // Claimed before the push, so a refused item never joins the list.
    files_.ClaimItemName(c, item.name, item.id);
    c.CheckAllRead();
    files_.package().components.push_back(std::move(item));
}

}  // namespace uikit
