/*
 * Builds a tree of ElementDesc from JSON, where ReadList calls Read for each entry and Read calls
 * ReadList again for a group's children. Read takes the shared properties, hands the rest to the
 * reader for the kind, and then checks that all fields were used. Page settings on component
 * instances are only collected on the way, in a list that lasts as long as the reader. CheckPages
 * must therefore run on the same reader, after the controllers of all the items involved have been
 * read.
 */
#include "platform/uikit/ElementReader.h"

#include <algorithm>
#include <functional>
#include <set>

namespace uikit {

using nlohmann::json;

void ElementReader::ReadList(const json& list, const std::string& where,
                             std::vector<ElementDesc>& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        // The place is put together before the entry is read, so that an error inside it can name
        // it, as in children[2] "icon". The name is added only if it is a string; a malformed
        // entry is left for Read to report.
        std::string at = where + "children[" + std::to_string(i) + "]";
        if (list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()) {
            at += ' ';
            at += Quoted(list[i]["name"].get<std::string>());
        }
        out.push_back(Read(list[i], at));
    }
}

void ElementReader::CheckNames(const std::vector<ElementDesc>& children) const {
    // One set serves the whole walk, so a name inside a group clashes with the same name outside
    // it. Unnamed elements are skipped and may repeat.
    std::set<std::string> seen;
    const std::function<void(const std::vector<ElementDesc>&)> walk =
        [&](const std::vector<ElementDesc>& list) {
            for (const ElementDesc& e : list) {
                if (!e.name.empty() && !seen.insert(e.name).second)
                    throw PackageError(files_.Where("two elements are named " + Quoted(e.name)));
                // Only groups are entered. A component instance has its own space of names, so its
                // inner elements may share names with these.
                if (e.kind == ElementKind::Group) walk(e.children);
            }
        };
    walk(children);
}

void ElementReader::CheckPages() const {
    for (const PendingPages& p : pendingPages_)
        for (const auto& [controller, page] : p.pages) {
            // Looked up through the stored item pointer, so the component items must stay at the
            // same address between reading and this check.
            const ControllerDesc* c = p.item->FindController(controller);
            if (!c)
                throw PackageError(p.where + ": " + Quoted(p.item->name) + " has no controller " +
                                   Quoted(controller));
            if (std::find(c->pages.begin(), c->pages.end(), page) == c->pages.end())
                throw PackageError(p.where + ": controller " + Quoted(controller) +
                                   " has no page " + Quoted(page));
        }
}

ElementDesc ElementReader::Read(const json& value, const std::string& at) {
    JsonFields f(value, files_.Where(at));
    // Checked first because the Enum call below has Graph as its fallback, and a forgotten kind
    // would otherwise pass as a graph.
    if (!f.Has("kind")) f.Fail("\"kind\" is missing");
    ElementDesc e;
    e.kind = f.Enum<ElementKind>("kind",
                                 {{"graph", ElementKind::Graph},
                                  {"image", ElementKind::Image},
                                  {"loader", ElementKind::Loader},
                                  {"text", ElementKind::Text},
                                  {"richtext", ElementKind::RichText},
                                  {"input", ElementKind::Input},
                                  {"group", ElementKind::Group},
                                  {"list", ElementKind::List},
                                  {"component", ElementKind::Component}},
                                 ElementKind::Graph);
    e.name = f.String("name", "");
    e.xy = f.Pair("xy", {0, 0});
    // Left empty when not given, so that the list and instance readers can tell and put in their
    // own default. Zero is allowed, negative sizes are not.
    e.size = f.OptPair("size");
    if (e.size && (e.size->x < 0 || e.size->y < 0)) f.Fail("\"size\" must not be negative");
    e.pivot = f.Pair("pivot", {0, 0});
    e.anchor = f.Bool("anchor", false);
    e.scale = f.Pair("scale", {1, 1});
    e.rotation = f.Number("rotation", 0);
    e.alpha = f.Number("alpha", 1);
    e.visible = f.Bool("visible", true);
    e.touchable = f.Bool("touchable", true);
    e.grayed = f.Bool("grayed", false);
    switch (e.kind) {
        case ElementKind::Graph:
        case ElementKind::Image:
        case ElementKind::Loader:
        case ElementKind::Text:
        case ElementKind::RichText:
        case ElementKind::Input:
            leaf_.Read(f, e);
            break;
        case ElementKind::Group: {
            const json* children = f.Raw("children");
            if (!children || !children->is_array()) f.Fail("a group needs a \"children\" list");
            // The group's own place becomes the prefix, so a nested error reads like children[1]
            // "box" children[0].
            ReadList(*children, at + " ", e.children);
            break;
        }
        case ElementKind::List:
            ReadListElement(f, e);
            break;
        case ElementKind::Component:
            ReadInstance(f, e);
            break;
    }
    f.CheckAllRead();
    return e;
}

void ElementReader::ReadListElement(JsonFields& f, ElementDesc& e) const {
    ListDesc& l = e.list;
    // Read before "items", because entries without a "src" of their own fall back to this item.
    l.item = refs_.Component(f, f.String("item"));
    l.layout = f.Enum<ListLayout>(
        "layout",
        {{"column", ListLayout::Column}, {"row", ListLayout::Row}, {"grid", ListLayout::Grid}},
        ListLayout::Column);
    l.columns = f.Int("columns", 0);
    if (l.columns < 0) f.Fail("\"columns\" must not be negative");
    l.lineGap = f.Number("lineGap", 0);
    l.columnGap = f.Number("columnGap", 0);
    if (const json* padding = f.Raw("padding")) {
        if (!padding->is_array() || padding->size() != 4)
            f.Fail("\"padding\" must be [top, right, bottom, left]");
        // The array keeps the file's order: 0 is top, 1 right, 2 bottom, 3 left.
        for (size_t k = 0; k < 4; ++k) l.padding[k] = f.ParseNumber((*padding)[k], "\"padding\"");
    }
    LeafElementReader::ReadAlign(f, l.align, l.valign, HAlign::Left, VAlign::Top);
    // The default depends on the layout, which must be read by now: a row scrolls horizontally, a
    // column or grid vertically. An explicit "none" turns scrolling off.
    l.scroll = f.Enum<ScrollDirection>(
        "scroll",
        {{"none", ScrollDirection::None},
         {"vertical", ScrollDirection::Vertical},
         {"horizontal", ScrollDirection::Horizontal}},
        l.layout == ListLayout::Row ? ScrollDirection::Horizontal : ScrollDirection::Vertical);
    l.clip = f.Bool("clip", true);
    if (const json* items = f.Raw("items")) {
        if (!items->is_array()) f.Fail("\"items\" must be a list");
        for (size_t i = 0; i < items->size(); ++i) {
            // Each entry gets its own field reader, so its errors carry its index and its unread
            // fields are checked separately from the list's.
            JsonFields entry((*items)[i], f.where() + ": items[" + std::to_string(i) + "]");
            ListEntryDesc d;
            d.name = entry.String("name", "");
            d.item = entry.Has("src") ? refs_.Component(entry, entry.String("src")) : l.item;
            d.title = entry.OptString("title");
            if (const auto icon = entry.OptString("icon"))
                d.icon = refs_.ImageAddress(entry, *icon);
            entry.CheckAllRead();
            l.entries.push_back(std::move(d));
        }
    }
    if (!e.size) e.size = Vec2{200, 200};
}

void ElementReader::ReadInstance(JsonFields& f, ElementDesc& e) {
    e.component = refs_.Component(f, f.String("src"));
    const ComponentItem& item = *e.component;
    // Which fields an instance may set depends on the extension of the item it refers to, so that
    // must be known before this element is read. The checks below refuse a field the item's kind
    // has no use for, instead of ignoring it.
    const bool labelLike =
        item.extension == Extension::Button || item.extension == Extension::Label;
    const bool bar =
        item.extension == Extension::Slider || item.extension == Extension::ProgressBar;
    e.title = f.OptString("title");
    if (const auto icon = f.OptString("icon")) e.icon = refs_.ImageAddress(f, *icon);
    if ((e.title || e.icon) && !labelLike)
        f.Fail("\"title\" and \"icon\" need a Button or Label item, not " + Quoted(item.name));
    e.selected = f.OptBool("selected");
    if (e.selected && item.extension != Extension::Button)
        f.Fail("\"selected\" needs a Button item, not " + Quoted(item.name));
    e.value = f.OptNumber("value");
    e.min = f.OptNumber("min");
    e.max = f.OptNumber("max");
    if ((e.value || e.min || e.max) && !bar)
        f.Fail("\"value\", \"min\" and \"max\" need a Slider or ProgressBar item, not " +
               Quoted(item.name));
    if (const json* pages = f.Raw("pages")) {
        if (!pages->is_object()) f.Fail("\"pages\" must be an object: controller -> page");
        // The item's controllers may not be read yet: they are checked once all are.
        for (const auto& [controller, page] : pages->items())
            e.pages.push_back({controller, f.ParseString(page, "\"pages\"")});
        // Stores a copy of the pages, as the element itself is moved into its parent's list later,
        // and a pointer to the item, whose controllers CheckPages looks up at the end.
        pendingPages_.push_back({f.where(), e.pages, &item});
    }
    // An instance without a size takes the one its item was designed with.
    if (!e.size) e.size = item.size;
}

}  // namespace uikit
