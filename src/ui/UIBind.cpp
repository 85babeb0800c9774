/*
 * Turns each failed lookup of a screen's element, controller or transition into a readable fault.
 * The lookups here and the Child template in the header pass their failures to Record, directly or
 * through Fault, and it logs them and appends them to one list shared by the whole program.
 * AllFound searches that list by owner, and TakeFaults hands out the texts and empties it.
 * CheckedContext and NotMadeAs serve Create instead: they only log, so a refused Create leaves no
 * fault behind.
 */
#include "ui/UIBind.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Log.h"
#include "platform/uikit/Graph.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Package.h"
#include "platform/uikit/RichTextField.h"
#include "ui/UIManager.h"

namespace MainUI {

namespace {

// What an element is, in the words of the package format.
std::string KindName(const uikit::Object& o) {
    // The first match wins, so a derived kind must be tested before its base: a text input is also
    // a TextField and would otherwise be called "a text".
    if (dynamic_cast<const uikit::TextInput*>(&o)) return "a text input";
    if (dynamic_cast<const uikit::RichTextField*>(&o)) return "a rich text";
    if (dynamic_cast<const uikit::TextField*>(&o)) return "a text";
    if (dynamic_cast<const uikit::Loader*>(&o)) return "a loader";
    if (dynamic_cast<const uikit::Image*>(&o)) return "an image";
    if (dynamic_cast<const uikit::Graph*>(&o)) return "a graph";
    if (dynamic_cast<const uikit::Group*>(&o)) return "a group";
    if (dynamic_cast<const uikit::List*>(&o)) return "a list";
    if (dynamic_cast<const uikit::Button*>(&o)) return "a button";
    if (dynamic_cast<const uikit::Slider*>(&o)) return "a slider";
    if (dynamic_cast<const uikit::ProgressBar*>(&o)) return "a progress bar";
    // A component made from a package item is named after it, so an item ComHold gives "a
    // ComHold".
    if (const auto* c = dynamic_cast<const uikit::Component*>(&o); c && c->packageItem())
        return "a " + c->packageItem()->name;
    return "a component";
}

// "UIPack/MainUI/components/GameView.json", or the component's name when it has no file.
std::string FileOf(const uikit::Component& owner) {
    const uikit::ComponentItem* item = owner.packageItem();
    if (!item || !item->package) return owner.name();
    return item->package->path + "/" + item->file;
}

}  // namespace

std::vector<UIBind::FaultRecord>& UIBind::Faults() {
    static std::vector<FaultRecord> faults;
    return faults;
}

void UIBind::Record(const uikit::Component& owner, const std::string& what) {
    // The UI is ready only once every screen and item has found all its elements.
    assert(!UIManager::initialized() && "an element is missing from a checked package");
    std::string fault = FileOf(owner) + ": " + what;
    engine::Log::Error("UI: " + fault);
    // The owner pointer is only compared, not followed, so a record may outlive its component.
    Faults().push_back({&owner, std::move(fault)});
}

bool UIBind::AllFound(const uikit::Component& owner) {
    // An empty list gives true, so this answer holds only after the owner's last lookup and before
    // TakeFaults clears the records.
    return std::none_of(Faults().begin(), Faults().end(),
                        [&owner](const FaultRecord& f) { return f.owner == &owner; });
}

void UIBind::Fault(const uikit::Component& owner, std::string_view path, const uikit::Object* found,
                   std::string_view kind) {
    const std::string name = "element \"" + std::string(path) + "\"";
    // For a button "ok", nothing found gives: element "ok" is missing (it must be a button). An
    // image found there gives: element "ok" is an image, not a button.
    if (!found)
        Record(owner, name + " is missing (it must be " + std::string(kind) + ")");
    else
        Record(owner, name + " is " + KindName(*found) + ", not " + std::string(kind));
}

uikit::List* UIBind::List(uikit::Component& owner, std::string_view path, std::string_view itemUrl,
                          std::string_view itemName) {
    uikit::List* list = Child<uikit::List>(owner, path, "a list");
    // A null list already has its fault from Child. A list of other items counts as not found, so
    // the caller gets null for it too.
    if (list && list->defaultItem != itemUrl) {
        Record(owner, "element \"" + std::string(path) + "\" must be a list of " +
                          std::string(itemName) + " items");
        return nullptr;
    }
    return list;
}

uikit::Controller* UIBind::Controller(uikit::Component& owner, std::string_view name) {
    uikit::Controller* c = owner.GetController(name);
    if (!c) Record(owner, "controller \"" + std::string(name) + "\" is missing");
    return c;
}

uikit::Controller* UIBind::Controller(uikit::Component& owner, std::string_view path,
                                      std::string_view name) {
    uikit::Component* child = Component(owner, path);
    // Component has already recorded the missing child; going on would dereference null.
    if (!child) return nullptr;
    uikit::Controller* c = child->GetController(name);
    // The fault is charged to the owner, not the child, so that AllFound(owner) turns false.
    if (!c)
        Record(owner, "controller \"" + std::string(name) + "\" of element \"" + std::string(path) +
                          "\" is missing");
    return c;
}

uikit::Transition* UIBind::Transition(uikit::Component& owner, std::string_view name) {
    uikit::Transition* t = owner.GetTransition(name);
    if (!t) Record(owner, "transition \"" + std::string(name) + "\" is missing");
    return t;
}

std::vector<std::string> UIBind::TakeFaults() {
    std::vector<std::string> out;
    for (FaultRecord& f : Faults()) out.push_back(std::move(f.text));
    Faults().clear();
    return out;
}

uikit::Context* UIBind::CheckedContext(std::string_view itemName) {
    uikit::Context* context = uikit::Context::Current();
    // The null test matters when neither side has a context yet, since two nulls would compare
    // equal.
    if (context && context == UIManager::context()) return context;
    engine::Log::Error("UI: " + std::string(itemName) + " cannot be made before the package " +
                       kPackage + " is loaded");
    return nullptr;
}

// Create also comes here when the toolkit returned no object at all, as casting null gives null.
void UIBind::NotMadeAs(std::string_view itemName) {
    engine::Log::Error("UI: the package item " + std::string(itemName) +
                       " is not made as its screen class");
}

}  // namespace MainUI
