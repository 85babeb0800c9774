// Reads the component files (components/NAME.json unless package.json names another file):
// each component's size, extension and its options, its elements, controllers and
// transitions. Two passes: elements name other items by reference, and an item's extension
// must be known before the elements that use it are checked, so every file's head (size and
// extension) is read before any body. At the end no component may contain itself.
#pragma once

#include <string>
#include <vector>

#include "platform/uikit/ElementReader.h"
#include "platform/uikit/ItemRefs.h"
#include "platform/uikit/PackageFiles.h"

namespace uikit {

class ComponentReader {
public:
    explicit ComponentReader(PackageFiles& files);

    // Every component of the package, as package.json lists them.
    void ReadAll();

private:
    static void ReadHead(JsonFields& f, ComponentItem& item);
    void ReadBody(JsonFields& f, ComponentItem& item);
    static void ReadExtensionOptions(JsonFields& f, ComponentItem& item);
    static void ReadBarOptions(JsonFields& f, const char* key, ComponentItem& item);
    void ReadControllers(JsonFields& f, ComponentItem& item) const;
    void ReadTransitions(JsonFields& f, ComponentItem& item) const;
    void CheckNoCycles() const;

    PackageFiles& files_;
    ItemRefs refs_;
    ElementReader elements_;
};

}  // namespace uikit
