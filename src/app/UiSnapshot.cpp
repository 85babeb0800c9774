/*
 * Reads the live UI tree and describes it by slash-separated paths that start at a window's
 * package item. State lists the windows with their visible contents as JSON. Find turns a path
 * back into an element, and Reachable tells whether a touch at that element's centre would arrive.
 * Failed lookups and checks return null or false and put the reason in the error string. The
 * returned pointers belong to the UI tree, not to the caller.
 */
#include "app/UiSnapshot.h"

#include <vector>

#include "platform/uikit/Button.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/PackageItems.h"
#include "platform/uikit/ProgressBar.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/Window.h"

namespace {

using json = nlohmann::ordered_json;

// How a path names an object: its package item for a window's content, else its name.
std::string NameOf(const uikit::Object& o) {
    if (const auto* c = dynamic_cast<const uikit::Component*>(&o);
        c && c->packageItem() && o.name().empty())
        return c->packageItem()->name;
    return o.name().empty() ? "(unnamed)" : o.name();
}

// The shown parts of `c` under `prefix`: groups are transparent to names, list items are
// named by their index, unnamed elements are left out with what they hold.
void Walk(const uikit::Component& c, const std::string& prefix, json& out) {
    // The prefix is empty for a window's content and ends in a slash below it, so a child's
    // controller gets a key like "ButtonUnlock/closeAd".
    for (const auto& controller : c.controllers())
        out["controllers"][prefix + controller->name()] = controller->selectedIndex();
    const auto* list = dynamic_cast<const uikit::List*>(&c);
    for (const auto& child : c.children()) {
        // Skipping a hidden child skips everything inside it as well.
        if (!child->shown()) continue;
        if (auto* group = dynamic_cast<const uikit::Group*>(child.get())) {
            Walk(*group, prefix, out);
            continue;
        }
        std::string name = child->name();
        if (list) {
            // A negative index marks a child that is not one of the list's current items; it is
            // left out.
            const int index = list->ItemIndexOf(child.get());
            if (index < 0) continue;
            name = std::to_string(index);
        }
        if (name.empty()) continue;
        const std::string path = prefix + name;
        // These checks are independent, not alternatives: an element can be entered in several
        // sections and, when it is a component, is also walked for its own parts.
        if (auto* text = dynamic_cast<const uikit::TextField*>(child.get()))
            out["texts"][path] = text->shownText();
        if (auto* button = dynamic_cast<const uikit::Button*>(child.get()))
            out["buttons"][path] = button->enabled();
        if (auto* bar = dynamic_cast<const uikit::ProgressBar*>(child.get())) out["values"][path] = bar->value();
        if (auto* rows = dynamic_cast<const uikit::List*>(child.get())) out["lists"][path] = rows->numItems();
        if (auto* loader = dynamic_cast<const uikit::Loader*>(child.get()); loader && !loader->url().empty())
            out["icons"][path] = loader->url();
        if (auto* image = dynamic_cast<const uikit::Image*>(child.get()); image && image->item)
            out["images"][path] = image->item->name;
        if (auto* component = dynamic_cast<const uikit::Component*>(child.get()))
            Walk(*component, path + "/", out);
    }
}

}  // namespace

uikit::Window* UiSnapshot::FindWindow(const std::string& item) const {
    const std::vector<uikit::Window*> windows = ui_.root().windows();
    // Searches from the back of the root's window list, so when two windows show the same item the
    // later one is found.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const uikit::Component* content = (*it)->contentPane();
        if (content && content->packageItem() && content->packageItem()->name == item) return *it;
    }
    return nullptr;
}

uikit::Object* UiSnapshot::Find(const std::string& path, std::string& error) const {
    const size_t slash = path.find('/');
    // Without a slash the count is npos and the whole path is the item name.
    // "GameView/ButtonUnlock" gives the window "GameView" and the child path "ButtonUnlock".
    const std::string item = path.substr(0, slash);
    const uikit::Window* window = FindWindow(item);
    if (!window || !window->contentPane()) {
        error = item + " is not shown";
        return nullptr;
    }
    if (slash == std::string::npos) return window->contentPane();
    uikit::Object* found = window->contentPane()->GetChildByPath(path.substr(slash + 1));
    if (!found) error = "no element " + path;
    return found;
}

bool UiSnapshot::Reachable(const uikit::Object& element, const std::string& path,
                           std::string& error) const {
    // The checks run from visibility to touchability to covering, and the first that fails
    // supplies the message.
    if (!element.IsShownOnStage()) {
        error = path + " is not shown";
        return false;
    }
    // One untouchable ancestor is enough to block the element, so the whole parent chain is
    // walked, starting with the element itself.
    for (const uikit::Object* o = &element; o; o = o->parent())
        if (!o->touchable()) {
            error =
                path + " is not touchable" + (o == &element ? "" : " (" + NameOf(*o) + " is not)");
            return false;
        }
    // Only the centre is probed, so an element with just its edges covered still passes. A hit on
    // something inside the element counts, as with a label within a button.
    const uikit::Object* hit = ui_.root().HitTest(element.CenterInRoot());
    if (!element.IsAncestorOf(hit)) {
        error = path + " is covered by " + (hit ? NameOf(*hit) : std::string("nothing"));
        return false;
    }
    return true;
}

json UiSnapshot::State() const {
    uikit::Root& root = ui_.root();
    json j;
    j["modalWait"] = root.modalWaitShown();
    // The last popup in the root's list is named; null means that none is open.
    j["popup"] = root.popups().empty() ? json(nullptr) : json(NameOf(*root.popups().back()));
    j["windows"] = json::array();
    for (const uikit::Window* w : root.windows()) {
        const uikit::Component* content = w->contentPane();
        // A window without content has no item to be named by and is left out.
        if (!content) continue;
        json window;
        window["item"] = NameOf(*content);
        window["modal"] = w->modal;
        // The sections are created empty up front, so each one is present and in the same order
        // even when Walk finds nothing for it.
        window["controllers"] = json::object();
        window["texts"] = json::object();
        window["buttons"] = json::object();
        window["values"] = json::object();
        window["lists"] = json::object();
        window["icons"] = json::object();
        window["images"] = json::object();
        Walk(*content, "", window);
        j["windows"].push_back(std::move(window));
    }
    return j;
}
