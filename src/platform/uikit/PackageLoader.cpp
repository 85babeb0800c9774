/*
 * Runs the three readers over one new package and turns whatever they throw into a null result
 * with a message. The readers share one PackageFiles, so names claimed by one are known to the
 * next. The package is handed out only when all three have finished.
 */
#include "platform/uikit/PackageLoader.h"

#include "platform/uikit/ComponentReader.h"
#include "platform/uikit/ImageListReader.h"
#include "platform/uikit/PackageDescReader.h"
#include "platform/uikit/PackageFiles.h"

namespace uikit {

PackageLoader::PackageLoader(const engine::Resources& resources,
                             const std::vector<std::unique_ptr<Package>>& loaded)
    : resources_(resources), loaded_(loaded) {}

std::unique_ptr<Package> PackageLoader::Load(const std::string& path, std::string* error) {
    auto package = std::make_unique<Package>();
    package->path = path;
    pictures_.clear();
    PackageFiles files(resources_, *package, loaded_);
    try {
        // The description goes first: it supplies the package id and the list of components whose
        // files are read last.
        PackageDescReader(files).Read();
        ImageListReader(files).Read(pictures_);
        ComponentReader(files).ReadAll();
    } catch (const PackageError& e) {
        if (error) *error = e.what();
        // Pictures of a failed load are dropped together with the package.
        pictures_.clear();
        return nullptr;
    } catch (const std::exception& e) {  // a JSON value of an unexpected shape
        if (error) *error = files.Where(std::string("cannot read it: ") + e.what());
        pictures_.clear();
        return nullptr;
    }
    return package;
}

}  // namespace uikit
