// Reads the elements of a component file ("children"): the properties every element has,
// then those of its kind: groups, lists and component instances here, the others through
// LeafElementReader. References to items resolve as they are read, so the package's images and
// the heads of all its components must be known by then. The pages an instance sets on its
// item's controllers are checked at the end, once every component's controllers are read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/ItemRefs.h"
#include "platform/uikit/LeafElementReader.h"
#include "platform/uikit/PackageFiles.h"

namespace uikit {

class ElementReader {
public:
    ElementReader(const PackageFiles& files, const ItemRefs& refs)
        : files_(files), refs_(refs), leaf_(refs) {}

    // The elements of `list`; `where` prefixes their place in messages (a group's children).
    void ReadList(const nlohmann::json& list, const std::string& where,
                  std::vector<ElementDesc>& out);
    // Names are unique among the children of one component, group members included.
    void CheckNames(const std::vector<ElementDesc>& children) const;
    // Every page that an instance sets exists in its item's controller.
    void CheckPages() const;

private:
    ElementDesc Read(const nlohmann::json& value, const std::string& at);
    void ReadListElement(JsonFields& f, ElementDesc& e) const;
    void ReadInstance(JsonFields& f, ElementDesc& e);

    struct PendingPages {
        std::string where;
        std::vector<std::pair<std::string, std::string>> pages;
        const ComponentItem* item;
    };

    const PackageFiles& files_;
    const ItemRefs& refs_;
    LeafElementReader leaf_;
    std::vector<PendingPages> pendingPages_;
};

}  // namespace uikit
