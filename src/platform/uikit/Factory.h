// Which class the toolkit makes for a package item: a creator registered under the item's
// address (either form) is used whenever that item is made, as a window's content, a list
// item or a child of another component. Items without one are made as plain components (or
// as the control their extension names).
//
//   context.factory().Register("ui://mm1q0b9ku57421", [] { return std::make_shared<UI_GameView>(); });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace uikit {

class Component;
struct ComponentItem;

class Factory {
public:
    using Creator = std::function<std::shared_ptr<Component>()>;

    void Register(const std::string& url, Creator creator);
    // The creator for `item` under either of its addresses; null when none.
    const Creator* Find(const ComponentItem& item) const;
    void Clear() { creators_.clear(); }

private:
    std::map<std::string, Creator, std::less<>> creators_;
};

}  // namespace uikit
