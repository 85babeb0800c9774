// The handlers of one kind of event on one object, called in the order they were added.
// A handler may add or remove handlers (its own included) while the event runs: removed ones
// are not called any more, added ones only from the next event. Calling allocates nothing.
#pragma once

#include <vector>

#include "platform/uikit/EventCallback.h"

namespace uikit {

class EventListener {
public:
    // Adds `callback` unless an equal one is there already.
    void Add(EventCallback callback);
    void Remove(const EventCallback& callback);
    // Removes every method handler of `object`.
    void RemoveOf(const void* object);
    // Makes `callback` the only handler.
    void Set(EventCallback callback);
    void Clear();
    bool empty() const;

    void Call(EventContext& context);

private:
    struct Entry {
        EventCallback callback;
        bool removed = false;
    };
    template <class Pred>
    void RemoveWhere(Pred pred);
    void Settle();

    std::vector<Entry> handlers_;
    std::vector<Entry> added_;  // added during a call: they join when it ends
    int calling_ = 0;
};

}  // namespace uikit
