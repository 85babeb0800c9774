/*
 * Keeps an ordered handler list that stays stable while it is being called. Removal just marks
 * entries and additions during a call wait in a second list; Settle applies both once the
 * outermost call has returned.
 */
#include "platform/uikit/EventListener.h"

#include <algorithm>

namespace uikit {

void EventListener::Add(EventCallback callback) {
    if (!callback) return;
    // Entries marked as removed do not count as duplicates, so a handler may remove and add itself
    // again within one call.
    const auto same = [&](const Entry& e) { return !e.removed && e.callback.SameAs(callback); };
    if (std::any_of(handlers_.begin(), handlers_.end(), same) ||
        std::any_of(added_.begin(), added_.end(), same))
        return;
    // While handlers run the vector they run from must not move.
    (calling_ > 0 ? added_ : handlers_).push_back({std::move(callback)});
}

// Erasing at once would shift the entries under a running Call and could destroy the function
// being executed, so entries are marked first.
template <class Pred>
void EventListener::RemoveWhere(Pred pred) {
    for (Entry& e : handlers_)
        if (pred(e.callback)) e.removed = true;
    for (Entry& e : added_)
        if (pred(e.callback)) e.removed = true;
    Settle();
}

void EventListener::Remove(const EventCallback& callback) {
    RemoveWhere([&](const EventCallback& cb) { return cb.SameAs(callback); });
}

void EventListener::RemoveOf(const void* object) {
    RemoveWhere([&](const EventCallback& cb) { return cb.BelongsTo(object); });
}

void EventListener::Set(EventCallback callback) {
    Clear();
    Add(std::move(callback));
}

void EventListener::Clear() {
    RemoveWhere([](const EventCallback&) { return true; });
}

bool EventListener::empty() const {
    const auto live = [](const Entry& e) { return !e.removed; };
    return std::none_of(handlers_.begin(), handlers_.end(), live) &&
           std::none_of(added_.begin(), added_.end(), live);
}

void EventListener::Settle() {
    // An event may fire again from its own handler. The depth counter makes the inner call leave
    // the list alone for the outer one.
    if (calling_ > 0) return;
    std::erase_if(handlers_, [](const Entry& e) { return e.removed; });
    for (Entry& e : added_)
        if (!e.removed) handlers_.push_back(std::move(e));
    added_.clear();
}

void EventListener::Call(EventContext& context) {
    if (handlers_.empty()) return;
    ++calling_;
    for (size_t i = 0; i < handlers_.size(); ++i)
        if (!handlers_[i].removed) handlers_[i].callback(context);
    --calling_;
    Settle();
}

}  // namespace uikit
