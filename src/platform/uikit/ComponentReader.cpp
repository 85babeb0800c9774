/*
 * Fills the package's component items in place from their JSON files, checking as it goes. ReadAll
 * drives the work: all heads first, then for each item ReadBody, which takes the options, the
 * children, the controllers and the transitions in that order, because the last two are read
 * against the children. The readers share one PackageFiles, whose current file gives messages
 * their place. Checks that need the whole package run after the last body.
 */
#include "platform/uikit/ComponentReader.h"

#include <functional>
#include <map>
#include <set>

#include "platform/uikit/ControllerReader.h"
#include "platform/uikit/TransitionReader.h"

namespace uikit {

using nlohmann::json;

// elements_ is handed refs_, so refs_ must stay declared before it in the class: members are built
// in that order.
ComponentReader::ComponentReader(PackageFiles& files)
    : files_(files), refs_(files.package(), files.loaded()), elements_(files, refs_) {}

void ComponentReader::ReadAll() {
    // The parsed files are kept for the second pass, in the order of the components, so that both
    // loops pair them up by position.
    std::vector<json> roots;
    for (ComponentItem& item : files_.package().components) {
        roots.push_back(files_.ReadJson(item.file));
        JsonFields f(roots.back(), files_.Where());
        ReadHead(f, item);
    }
    size_t i = 0;
    for (ComponentItem& item : files_.package().components) {
        // The first pass left the last file as the current one; messages from here on must name
        // this item's.
        files_.SetFile(item.file);
        JsonFields f(roots[i++], files_.Where());
        ReadHead(f, item);  // marks the head fields read again
        ReadBody(f, item);
        f.CheckAllRead();
    }
    CheckNoCycles();
    elements_.CheckPages();
}

// Runs twice for each item, with the same result.
void ComponentReader::ReadHead(JsonFields& f, ComponentItem& item) {
    item.size = f.Pair("size", {100, 100});
    if (item.size.x < 0 || item.size.y < 0) f.Fail("\"size\" must not be negative");
    item.extension = f.Enum<Extension>("extension",
                                       {{"Button", Extension::Button},
                                        {"Label", Extension::Label},
                                        {"Slider", Extension::Slider},
                                        {"ProgressBar", Extension::ProgressBar}},
                                       Extension::None);
}

void ComponentReader::ReadBody(JsonFields& f, ComponentItem& item) {
    item.opaque = f.Bool("opaque", true);
    item.clip = f.Bool("clip", false);
    item.pivot = f.Pair("pivot", {0, 0});
    item.anchor = f.Bool("anchor", false);
    ReadExtensionOptions(f, item);
    if (const json* children = f.Raw("children")) {
        if (!children->is_array()) f.Fail("\"children\" must be a list");
        elements_.ReadList(*children, "", item.children);
    }
    elements_.CheckNames(item.children);
    ReadControllers(f, item);
    ReadTransitions(f, item);
}

void ComponentReader::ReadExtensionOptions(JsonFields& f, ComponentItem& item) {
    if (const json* options = f.Raw("button")) {
        if (item.extension != Extension::Button)
            f.Fail("\"button\" options need \"extension\": \"Button\"");
        JsonFields b(*options, f.where() + ": button");
        item.button.mode = b.Enum<ButtonMode>("mode",
                                              {{"common", ButtonMode::Common},
                                               {"check", ButtonMode::Check},
                                               {"radio", ButtonMode::Radio}},
                                              ButtonMode::Common);
        item.button.downScale = b.Number("downScale", 1);
        item.button.sound = b.String("sound", "default");
        b.CheckAllRead();
    }
    // Both keys fill item.bar, but each asks for its own extension, so no item can have both.
    for (const char* key : {"slider", "progress"}) ReadBarOptions(f, key, item);
}

void ComponentReader::ReadBarOptions(JsonFields& f, const char* key, ComponentItem& item) {
    const json* options = f.Raw(key);
    if (!options) return;
    // As a string, since comparing key itself would compare addresses.
    const bool slider = std::string(key) == "slider";
    if (item.extension != (slider ? Extension::Slider : Extension::ProgressBar))
        f.Fail(Quoted(key) +
               " options need \"extension\": " + (slider ? "\"Slider\"" : "\"ProgressBar\""));
    JsonFields b(*options, f.where() + ": " + key);
    item.bar.min = b.Number("min", 0);
    item.bar.max = b.Number("max", 100);
    // Starts at the min just read: with a min of 20 and no value, the bar starts at 20, not 0.
    item.bar.value = b.Number("value", item.bar.min);
    item.bar.wholeNumbers = b.Bool("wholeNumbers", false);
    item.bar.titleType = b.Enum<TitleType>("titleType",
                                           {{"percent", TitleType::Percent},
                                            {"value", TitleType::Value},
                                            {"valueAndMax", TitleType::ValueAndMax},
                                            {"max", TitleType::Max}},
                                           TitleType::Percent);
    // Equal bounds fail too, so a range read here is never empty.
    if (!(item.bar.max > item.bar.min)) b.Fail("\"max\" must be above \"min\"");
    b.CheckAllRead();
}

void ComponentReader::ReadControllers(JsonFields& f, ComponentItem& item) const {
    if (const json* list = f.Raw("controllers")) {
        if (!list->is_array()) f.Fail("\"controllers\" must be a list");
        const ControllerReader reader(files_, refs_);
        for (size_t i = 0; i < list->size(); ++i)
            item.controllers.push_back(
                reader.Read((*list)[i], "controllers[" + std::to_string(i) + "]", item.children));
        std::set<std::string> seen;
        for (const ControllerDesc& c : item.controllers)
            if (!seen.insert(c.name).second) f.Fail("two controllers are named " + Quoted(c.name));
    }
    // Button picks its page by exactly these names. A missing one is accepted, and so is having no
    // "button" controller at all.
    if (item.extension == Extension::Button || item.extension == Extension::Label)
        if (const ControllerDesc* button = item.FindController("button"))
            for (const std::string& page : button->pages)
                if (page != "up" && page != "down" && page != "disabled")
                    f.Fail("the \"button\" controller's pages are up, down and disabled, not " +
                           Quoted(page));
}

void ComponentReader::ReadTransitions(JsonFields& f, ComponentItem& item) const {
    const json* list = f.Raw("transitions");
    if (!list) return;
    if (!list->is_array()) f.Fail("\"transitions\" must be a list");
    const TransitionReader reader(files_);
    for (size_t i = 0; i < list->size(); ++i)
        item.transitions.push_back(
            reader.Read((*list)[i], "transitions[" + std::to_string(i) + "]", item.children));
}

// Depth-first walk over what each component holds, with the trail of names from the start to the
// current item. Meeting an item still being visited means it contains itself, and building it
// would never end. For A holding B and B holding A, the message shows A -> B -> A.
void ComponentReader::CheckNoCycles() const {
    const Package& package = files_.package();
    std::map<const ComponentItem*, int> state;  // 1: being visited, 2: done
    std::function<void(const ComponentItem&, std::vector<std::string>&)> visit;
    const std::function<void(const std::vector<ElementDesc>&, std::vector<std::string>&)> walk =
        [&](const std::vector<ElementDesc>& list, std::vector<std::string>& trail) {
            for (const ElementDesc& e : list) {
                if (e.kind == ElementKind::Component) visit(*e.component, trail);
                if (e.kind == ElementKind::List) {
                    // The default item counts even when the list has no entries.
                    visit(*e.list.item, trail);
                    for (const ListEntryDesc& d : e.list.entries) visit(*d.item, trail);
                }
                // A group is no item of its own, so its children stay on the same trail.
                if (e.kind == ElementKind::Group) walk(e.children, trail);
            }
        };
    visit = [&](const ComponentItem& item, std::vector<std::string>& trail) {
        // Items of other packages are not followed. A finished item is left at once, so one used
        // in two places is walked once and is no cycle.
        if (item.package != &package || state[&item] == 2) return;
        // Before the check, so that the chain ends in the repeated name.
        trail.push_back(item.name);
        if (state[&item] == 1) {
            std::string chain;
            for (const std::string& n : trail) chain += (chain.empty() ? "" : " -> ") + n;
            throw PackageError(package.path + "/" + item.file + ": " + Quoted(item.name) +
                               " contains itself (" + chain + ")");
        }
        state[&item] = 1;
        walk(item.children, trail);
        state[&item] = 2;
        trail.pop_back();
    };
    // From every item, since a cycle need not be reachable from the first.
    for (const ComponentItem& item : package.components) {
        std::vector<std::string> trail;
        visit(item, trail);
    }
}

}  // namespace uikit
