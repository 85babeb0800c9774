// How the screens and items find their elements when the toolkit builds them: by name and of
// the kind their field needs.
//
// A bound element is never null once the package has passed MainUIBinder::Check. The check
// makes every screen and item once at start-up; a missing element, or one of another kind,
// is a fault of the package: the lookup gives null, the fault is logged and recorded, and
// start-up stops with a message naming the file and the element. The component that met it
// only finishes its construction for the check (it attaches no handlers, see AllFound) and
// is never shown. So the screens use their m_ fields without testing them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/Button.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/ProgressBar.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/Transition.h"

namespace MainUI {

class UIBind {
public:
    // The element at `path` of `owner` (a name, or names through child components), as a T;
    // null, with a fault recorded, when there is none or it is of another kind. `kind` says
    // what it must be, for the message ("a button", "a ComHold").
    template <class T>
    static T* Child(uikit::Component& owner, std::string_view path, std::string_view kind) {
        uikit::Object* found = owner.GetChildByPath(path);
        T* typed = dynamic_cast<T*>(found);
        if (!typed) Fault(owner, path, found, kind);
        return typed;
    }
    static uikit::Button* Button(uikit::Component& owner, std::string_view path) {
        return Child<uikit::Button>(owner, path, "a button");
    }
    // A text, rich text or text input.
    static uikit::TextField* Text(uikit::Component& owner, std::string_view path) {
        return Child<uikit::TextField>(owner, path, "a text");
    }
    static uikit::TextInput* Input(uikit::Component& owner, std::string_view path) {
        return Child<uikit::TextInput>(owner, path, "a text input");
    }
    static uikit::Loader* Loader(uikit::Component& owner, std::string_view path) {
        return Child<uikit::Loader>(owner, path, "a loader");
    }
    static uikit::Group* Group(uikit::Component& owner, std::string_view path) {
        return Child<uikit::Group>(owner, path, "a group");
    }
    static uikit::Component* Component(uikit::Component& owner, std::string_view path) {
        return Child<uikit::Component>(owner, path, "a component");
    }
    static uikit::ProgressBar* ProgressBar(uikit::Component& owner, std::string_view path) {
        return Child<uikit::ProgressBar>(owner, path, "a progress bar");
    }
    static uikit::Slider* Slider(uikit::Component& owner, std::string_view path) {
        return Child<uikit::Slider>(owner, path, "a slider");
    }
    // A list whose items are the package item at `itemUrl` ("ui://" + package id + item id).
    static uikit::List* List(uikit::Component& owner, std::string_view path,
                             std::string_view itemUrl, std::string_view itemName);
    static uikit::Controller* Controller(uikit::Component& owner, std::string_view name);
    // A controller of the child component at `path`.
    static uikit::Controller* Controller(uikit::Component& owner, std::string_view path,
                                         std::string_view name);
    static uikit::Transition* Transition(uikit::Component& owner, std::string_view name);

    // Whether every element `owner` has bound was found. Only a package that fails the check
    // makes it false; such a component attaches no handlers.
    static bool AllFound(const uikit::Component& owner);

    // A new instance of package item `itemName` of "MainUI" as class T; null (with a log line)
    // before the package has been loaded and checked, or when the item is not made as T.
    template <class T>
    static std::shared_ptr<T> Create(std::string_view itemName) {
        uikit::Context* context = CheckedContext(itemName);
        if (!context) return nullptr;
        auto made = std::dynamic_pointer_cast<T>(context->CreateObject(kPackage, itemName));
        if (!made) NotMadeAs(itemName);
        return made;
    }

    // Faults recorded since the last call, oldest first.
    static std::vector<std::string> TakeFaults();

    static constexpr const char* kPackage = "MainUI";

private:
    struct FaultRecord {
        const uikit::Component* owner;
        std::string text;
    };
    static std::vector<FaultRecord>& Faults();
    static void Fault(const uikit::Component& owner, std::string_view path,
                      const uikit::Object* found, std::string_view kind);
    static void Record(const uikit::Component& owner, const std::string& what);
    // The toolkit of the loaded and checked package; null, with a log line, before.
    static uikit::Context* CheckedContext(std::string_view itemName);
    static void NotMadeAs(std::string_view itemName);
};

}  // namespace MainUI
