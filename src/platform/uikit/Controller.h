// Named pages of a component, one of them selected. Each page may show or hide elements and
// give them their own position, size, alpha, text, icon or colour (the "gears"); an element
// a page does not name keeps the value it had when the component was built. Switching the
// page is all code does to change the look.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/EventListener.h"
#include "platform/uikit/Gear.h"

namespace uikit {

class Component;
class Object;

class Controller {
public:
    Controller(Component& owner, int index, std::string name, std::vector<std::string> pages);

    const std::string& name() const { return name_; }
    Component& owner() const { return owner_; }
    int selectedIndex() const { return selected_; }
    // An index outside the pages is refused with a log line.
    void SetSelectedIndex(int index);
    const std::string& selectedPage() const;
    void SetSelectedPage(std::string_view page);
    int previousIndex() const { return previous_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::string>& pages() const { return pages_; }
    // -1 when there is no such page.
    int PageIndex(std::string_view page) const;

    // Fires after every change of the selected page.
    EventListener onChanged;

    // `shownOn[page]`: whether the element is shown on that page.
    void AddDisplayGear(const std::shared_ptr<Object>& target, std::vector<bool> shownOn);
    // `values[page]`: what the element takes on that page; none: its own value.
    void AddPropertyGear(const std::shared_ptr<Object>& target, GearProperty property,
                         std::vector<std::optional<GearValue>> values);
    // Puts every element into the look of the selected page.
    void Apply();

private:
    friend class Builder;  // sets the first page without a change event
    struct DisplayGear {
        std::weak_ptr<Object> target;
        std::vector<bool> shownOn;
    };
    struct PropertyGear {
        std::weak_ptr<Object> target;
        GearProperty property;
        std::vector<std::optional<GearValue>> values;
        GearValue own;  // the element's value before any page set it
    };

    Component& owner_;
    uint32_t bit_;  // this controller's bit in an element's hidden mask
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0;
    int previous_ = -1;
    std::vector<DisplayGear> display_;
    std::vector<PropertyGear> properties_;
};

}  // namespace uikit
