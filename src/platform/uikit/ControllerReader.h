// Reads one entry of a component's "controllers": its pages, the page shown first, which
// elements each page shows ("show") and the values a page gives its elements ("props").
// Elements are named as code names them: a child's name or a path through groups.
#pragma once

#include <string>
#include <vector>

#include "platform/uikit/ItemRefs.h"
#include "platform/uikit/PackageFiles.h"

namespace uikit {

class ControllerReader {
public:
    ControllerReader(const PackageFiles& files, const ItemRefs& refs)
        : files_(files), refs_(refs) {}

    // `at` names the entry ("controllers[0]"); `children` are the component's elements.
    ControllerDesc Read(const nlohmann::json& value, const std::string& at,
                        const std::vector<ElementDesc>& children) const;

private:
    // A page by index or by name.
    static int PageOf(const JsonFields& f, const ControllerDesc& c, const nlohmann::json& v);
    void ReadShow(JsonFields& f, ControllerDesc& c, const std::vector<ElementDesc>& children) const;
    void ReadPageValues(const JsonFields& f, ControllerDesc& c, int page, const std::string& path,
                        const nlohmann::json& values,
                        const std::vector<ElementDesc>& children) const;

    const PackageFiles& files_;
    const ItemRefs& refs_;
};

}  // namespace uikit
