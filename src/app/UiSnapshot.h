// The UI as a script sees it: elements found by path (the package item of a shown window,
// then element names or list item indices, "GameView/ListSkill/0") and the shown windows as
// JSON, bottom to top, with their controllers' pages, texts and buttons.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace uikit {
class Context;
class Object;
class Window;
}  // namespace uikit

class UiSnapshot {
public:
    explicit UiSnapshot(uikit::Context& ui) : ui_(ui) {}

    // The shown window whose content is the package item `item`, the topmost if several.
    uikit::Window* FindWindow(const std::string& item) const;
    // The element at `path`; null with `error` naming what is missing.
    uikit::Object* Find(const std::string& path, std::string& error) const;
    // `path` names an element a finger can reach now: shown, touchable all the way up, and
    // the topmost object at its centre (or inside it). False with `error` saying why.
    bool Reachable(const uikit::Object& element, const std::string& path, std::string& error) const;

    // {"modalWait": bool, "popup": name or null, "windows": [{"item", "modal",
    //  "controllers": {path: page}, "texts": {path: text}, "buttons": {path: enabled},
    //  "values": {path: slider or progress value}, "lists": {path: item count},
    //  "icons": {path: loader url}, "images": {path: image item}}]}
    nlohmann::ordered_json State() const;

private:
    uikit::Context& ui_;
};
