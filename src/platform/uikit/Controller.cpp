/*
 * Switches a component between named pages by writing each page's look into the elements
 * registered for it. The gears are added first, and adding a property gear also stores the
 * element's value at that moment. A page change goes from the name to an index, then records the
 * old and new index, runs Apply over all the gears, and fires onChanged last. Elements are held
 * weakly, so one that has been destroyed is skipped.
 */
#include "platform/uikit/Controller.h"

#include "platform/engine/Log.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/TextField.h"

namespace uikit {

namespace {

// Fills just the field of GearValue that belongs to the property and leaves the rest at their
// defaults. An outline colour exists on a TextField alone; for another element the default colour
// comes back, and Write ignores that property in the same way.
GearValue Read(const Object& o, GearProperty p) {
    GearValue v;
    switch (p) {
        case GearProperty::XY: v.vec = o.position(); break;
        case GearProperty::Size: v.vec = o.size(); break;
        case GearProperty::Alpha: v.number = o.alpha(); break;
        case GearProperty::Text: v.text = o.text(); break;
        case GearProperty::Icon: v.text = o.icon(); break;
        case GearProperty::Color: v.color = o.color(); break;
        case GearProperty::StrokeColor:
            if (const auto* t = dynamic_cast<const TextField*>(&o)) v.color = t->style().strokeColor;
            break;
    }
    return v;
}

void Write(Object& o, GearProperty p, const GearValue& v) {
    switch (p) {
        case GearProperty::XY: o.SetPosition(v.vec); break;
        case GearProperty::Size: o.SetSize(v.vec); break;
        case GearProperty::Alpha: o.SetAlpha(v.number); break;
        case GearProperty::Text: o.SetText(v.text); break;
        case GearProperty::Icon: o.SetIcon(v.text); break;
        case GearProperty::Color: o.SetColor(v.color); break;
        case GearProperty::StrokeColor:
            if (auto* t = dynamic_cast<TextField*>(&o)) t->SetStrokeColor(v.color);
            break;
    }
}

}  // namespace

// The index becomes a one-bit mask: index 3 gives 8. Shifting a 32-bit value by 32 or more is
// undefined, so from index 32 on the mask is 0.
Controller::Controller(Component& owner, int index, std::string name,
                       std::vector<std::string> pages)
    : owner_(owner),
      bit_(index < 32 ? 1u << index : 0u),
      name_(std::move(name)),
      pages_(std::move(pages)) {}

const std::string& Controller::selectedPage() const {
    static const std::string kNone;
    return selected_ >= 0 && selected_ < pageCount() ? pages_[static_cast<size_t>(selected_)]
                                                     : kNone;
}

int Controller::PageIndex(std::string_view page) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) return static_cast<int>(i);
    return -1;
}

void Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::Warning("UI: controller \"" + name_ + "\" has no page " +
                             std::to_string(index));
        return;
    }
    // Selecting the current page neither reapplies the gears nor fires the event, so a handler
    // that selects the same page again does not recurse.
    if (index == selected_) return;
    previous_ = selected_;
    selected_ = index;
    // The look is applied before the event, so handlers already see the elements of the new page.
    Apply();
    EventContext context;
    context.sender = context.initiator = &owner_;
    onChanged.Call(context);
}

void Controller::SetSelectedPage(std::string_view page) {
    const int index = PageIndex(page);
    if (index < 0) {
        engine::Log::Warning("UI: controller \"" + name_ + "\" has no page \"" +
                             std::string(page) + "\"");
        return;
    }
    SetSelectedIndex(index);
}

void Controller::AddDisplayGear(const std::shared_ptr<Object>& target, std::vector<bool> shownOn) {
    // Pages past the end of a short list count as not shown.
    shownOn.resize(pages_.size(), false);
    display_.push_back({target, std::move(shownOn)});
}

void Controller::AddPropertyGear(const std::shared_ptr<Object>& target, GearProperty property,
                                 std::vector<std::optional<GearValue>> values) {
    values.resize(pages_.size());
    // The element's present value is stored as its own, so the gear must be added before a page
    // has changed that property; otherwise the page's value would be restored later as the
    // element's own.
    properties_.push_back({target, property, std::move(values), Read(*target, property)});
}

void Controller::Apply() {
    const auto page = static_cast<size_t>(selected_);
    for (const DisplayGear& g : display_)
        if (const auto o = g.target.lock()) {
            // This controller touches its own bit alone, so showing an element here does not undo
            // the hiding done by another controller's bit.
            if (page < g.shownOn.size() && g.shownOn[page])
                o->hiddenBy_ &= ~bit_;
            else
                o->hiddenBy_ |= bit_;
        }
    for (const PropertyGear& g : properties_)
        if (const auto o = g.target.lock()) {
            // A page without a value writes the stored one back. A value that code set on the
            // element in between is therefore overwritten at the next Apply.
            const bool named = page < g.values.size() && g.values[page];
            Write(*o, g.property, named ? *g.values[page] : g.own);
        }
}

}  // namespace uikit
