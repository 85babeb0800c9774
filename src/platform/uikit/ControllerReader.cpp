/*
 * Turns a JSON entry into a ControllerDesc in which pages are indices and each gear holds one slot
 * per page. The page names are read first, because the selected page, the show lists and the page
 * values are all resolved against them through PageOf. The component's elements must be read
 * already, since each path is looked up among them and an unknown one is refused. Errors go
 * through Fail, and the code after such a call relies on it not returning.
 */
#include "platform/uikit/ControllerReader.h"

#include <algorithm>

namespace uikit {

using nlohmann::json;

ControllerDesc ControllerReader::Read(const json& value, const std::string& at,
                                      const std::vector<ElementDesc>& children) const {
    JsonFields f(value, files_.Where(at));
    ControllerDesc c;
    c.name = f.String("name");
    const json* pages = f.Raw("pages");
    if (!pages || !pages->is_array() || pages->empty()) f.Fail("\"pages\" must be a list of names");
    for (const json& p : *pages) {
        c.pages.push_back(f.ParseString(p, "a page name"));
        // The new name is already in the list, so a count of 1 is normal and 2 means a repeat:
        // "up", "down", "up" fails at the third. Names must be unique because PageOf returns the
        // first match.
        if (std::count(c.pages.begin(), c.pages.end(), c.pages.back()) > 1)
            f.Fail("two pages are named " + Quoted(c.pages.back()));
    }
    // Must follow the loop above, as PageOf searches c.pages. Without the key, c.selected keeps
    // its default.
    if (const json* selected = f.Raw("selected")) c.selected = PageOf(f, c, *selected);
    ReadShow(f, c, children);
    if (const json* props = f.Raw("props")) {
        if (!props->is_object()) f.Fail("\"props\" must be an object: page -> element -> values");
        for (const auto& [pageName, elements] : props->items()) {
            // An object key is a string, so PageOf takes its name branch here: the key "0" means a
            // page named "0", not the first page. Numeric indices work only for "selected" and in
            // the "show" lists.
            const int page = PageOf(f, c, json(pageName));
            if (!elements.is_object())
                f.Fail("props: page " + Quoted(pageName) + " must be an object of elements");
            for (const auto& [path, values] : elements.items())
                ReadPageValues(f, c, page, path, values, children);
        }
    }
    f.CheckAllRead();
    return c;
}

int ControllerReader::PageOf(const JsonFields& f, const ControllerDesc& c, const json& v) {
    if (v.is_number_integer()) {
        // Kept in 64 bits until the range is checked, so a negative or huge number is refused
        // before the cast to int can change it. With 3 pages, 0 to 2 pass.
        const auto i = v.get<int64_t>();
        if (i < 0 || i >= static_cast<int64_t>(c.pages.size()))
            f.Fail("page " + std::to_string(i) + " is not a page of " + Quoted(c.name));
        return static_cast<int>(i);
    }
    const std::string name = f.ParseString(v, "a page");
    const auto it = std::find(c.pages.begin(), c.pages.end(), name);
    if (it == c.pages.end()) f.Fail("unknown page " + Quoted(name) + " of " + Quoted(c.name));
    return static_cast<int>(it - c.pages.begin());
}

void ControllerReader::ReadShow(JsonFields& f, ControllerDesc& c,
                                const std::vector<ElementDesc>& children) const {
    const json* show = f.Raw("show");
    if (!show) return;
    if (!show->is_object()) f.Fail("\"show\" must be an object: element -> pages");
    for (const auto& [path, list] : show->items()) {
        if (!FindElement(children, path)) f.Fail("show: unknown element " + Quoted(path));
        if (!list.is_array()) f.Fail("show: " + Quoted(path) + " must list pages");
        // Starts hidden on every page, and the list turns pages on. With pages a, b, c the list
        // ["c", 0] gives true, false, true, and an empty list hides the element on all of them. An
        // element that "show" leaves out gets no gear at all.
        DisplayGearDesc g{path, std::vector<bool>(c.pages.size(), false)};
        for (const json& p : list) g.shownOn[static_cast<size_t>(PageOf(f, c, p))] = true;
        c.show.push_back(std::move(g));
    }
}

void ControllerReader::ReadPageValues(const JsonFields& f, ControllerDesc& c, int page,
                                      const std::string& path, const json& values,
                                      const std::vector<ElementDesc>& children) const {
    const ElementDesc* target = FindElement(children, path);
    if (!target) f.Fail("props: unknown element " + Quoted(path));
    JsonFields v(values, f.where() + ": props " + Quoted(c.pages[static_cast<size_t>(page)]) + " " +
                             Quoted(path));
    // Runs once per page and value, but keeps one gear per path and property. If pages 0 and 2 of
    // three both set "xy", the first call makes a gear with three empty slots and fills slot 0,
    // and the second finds it and fills slot 2. Slot 1 stays empty, which means the element's own
    // value.
    const auto add = [&](GearProperty property, GearValue value) {
        auto it = std::find_if(c.props.begin(), c.props.end(), [&](const PropertyGearDesc& g) {
            return g.path == path && g.property == property;
        });
        if (it == c.props.end()) {
            c.props.push_back(
                {path, property, std::vector<std::optional<GearValue>>(c.pages.size())});
            // push_back may move the storage, so the old iterator must not be used again.
            it = c.props.end() - 1;
        }
        it->values[static_cast<size_t>(page)] = std::move(value);
    };
    if (const auto xy = v.OptPair("xy")) add(GearProperty::XY, {*xy, 0, {}, {}});
    if (const auto size = v.OptPair("size")) add(GearProperty::Size, {*size, 0, {}, {}});
    if (const auto alpha = v.OptNumber("alpha")) add(GearProperty::Alpha, {{}, *alpha, {}, {}});
    if (const auto text = v.OptString("text")) {
        if (!target->HasTextProperty()) v.Fail("\"text\" needs a text, button or label");
        add(GearProperty::Text, {{}, 0, *text, {}});
    }
    if (const auto icon = v.OptString("icon")) {
        if (!target->HasIconProperty()) v.Fail("\"icon\" needs a loader, button or label");
        add(GearProperty::Icon, {{}, 0, refs_.ImageAddress(v, *icon), {}});
    }
    if (const auto color = v.OptColor("color")) {
        if (!target->HasColorProperty()) v.Fail("\"color\" needs a text, image, loader or graph");
        add(GearProperty::Color, {{}, 0, {}, *color});
    }
    if (const auto stroke = v.OptColor("strokeColor")) {
        if (!target->IsText()) v.Fail("\"strokeColor\" needs a text");
        add(GearProperty::StrokeColor, {{}, 0, {}, *stroke});
    }
    v.CheckAllRead();
}

}  // namespace uikit
