// The listeners of one event key, in registration order. The list is immutable: adding or
// removing gives a new delegate, so a dispatch that holds the old one is not disturbed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "services/NotificationListener.h"

class NotificationDelegate {
public:
    NotificationDelegate() = default;

    NotificationDelegate Added(const NotificationListener& listener) const;
    // Without the last entry equal to `listener`; the same list when there is none.
    NotificationDelegate Removed(const NotificationListener& listener) const;

    bool empty() const { return size() == 0; }
    size_t size() const { return listeners_ ? listeners_->size() : 0; }

    // Calls every entry in order. Works on its own reference to the list, so listeners
    // may add or remove registrations (or post) while it runs.
    void Invoke(const Notification& n) const;

private:
    using List = std::vector<NotificationListener>;
    explicit NotificationDelegate(std::shared_ptr<const List> listeners)
        : listeners_(std::move(listeners)) {}

    std::shared_ptr<const List> listeners_;
};
