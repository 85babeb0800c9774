/*
 * Adds and removes listeners by copying the shared list into a new delegate, while a dispatch
 * walks the list it started with.
 */
#include "services/NotificationDelegate.h"

#include <algorithm>
#include <iterator>

NotificationDelegate NotificationDelegate::Added(const NotificationListener& listener) const {
    auto list = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
    list->push_back(listener);
    return NotificationDelegate(std::move(list));
}

NotificationDelegate NotificationDelegate::Removed(const NotificationListener& listener) const {
    if (!listeners_) return *this;
    const auto last = std::find(listeners_->rbegin(), listeners_->rend(), listener);
    if (last == listeners_->rend()) return *this;
    auto list = std::make_shared<List>(*listeners_);
    // The distance to rend is the index plus one: a match at index 2 of 5 gives 3, so index 2 is
    // erased.
    list->erase(list->begin() + (std::distance(last, listeners_->rend()) - 1));
    return NotificationDelegate(std::move(list));
}

void NotificationDelegate::Invoke(const Notification& n) const {
    const std::shared_ptr<const List> keep = listeners_;
    if (!keep) return;
    for (const NotificationListener& listener : *keep) listener(n);
}
