/*
 * Answers questions about the loaded descriptions: which properties an element can take, and which
 * element a name or path means. The property tests depend on the element's kind and, for component
 * elements, on the extension of the component they refer to. The searches return pointers into the
 * given lists, valid only while those lists stay unchanged.
 */
#include "platform/uikit/PackageItems.h"

namespace uikit {

namespace {

bool IsLabelLike(const ElementDesc& e) {
    return e.kind == ElementKind::Component && e.component &&
           (e.component->extension == Extension::Button ||
            e.component->extension == Extension::Label);
}

// A direct child wins over a group member of the same name.
const ElementDesc* FindByName(const std::vector<ElementDesc>& list, std::string_view name) {
    // Two passes: the whole level is compared first, then its groups are searched depth first, in
    // list order.
    for (const ElementDesc& e : list)
        if (e.name == name) return &e;
    for (const ElementDesc& e : list)
        if (e.kind == ElementKind::Group)
            if (const ElementDesc* found = FindByName(e.children, name)) return found;
    return nullptr;
}

}  // namespace

bool ElementDesc::IsText() const {
    return kind == ElementKind::Text || kind == ElementKind::RichText || kind == ElementKind::Input;
}

bool ElementDesc::HasTextProperty() const {
    return IsText() || IsLabelLike(*this);
}

bool ElementDesc::HasIconProperty() const {
    return kind == ElementKind::Loader || IsLabelLike(*this);
}

bool ElementDesc::HasColorProperty() const {
    switch (kind) {
        case ElementKind::Text:
        case ElementKind::RichText:
        case ElementKind::Input:
        case ElementKind::Image:
        case ElementKind::Loader:
        case ElementKind::Graph:
            return true;
        default:
            return false;
    }
}

const ControllerDesc* ComponentItem::FindController(std::string_view controllerName) const {
    for (const ControllerDesc& c : controllers)
        if (c.name == controllerName) return &c;
    return nullptr;
}

const ElementDesc* FindElement(const std::vector<ElementDesc>& children, std::string_view path) {
    const std::vector<ElementDesc>* at = &children;
    const ElementDesc* found = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // The path goes on below something that is not a group, so nothing can match. Children of
        // a nested component are not reached this way.
        if (!at) return nullptr;
        found = FindByName(*at, path.substr(0, slash));
        if (!found) return nullptr;
        // "GroupDaily/Tips" first finds the group and keeps "Tips" as the path; the second round
        // searches that group's children and empties the path. An empty path gives null.
        at = found->kind == ElementKind::Group ? &found->children : nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

}  // namespace uikit
