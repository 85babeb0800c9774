/*
 * Keeps a listener list per event key and runs the list of a posted key before the post returns;
 * an event without listeners is dropped, not queued. Adding and removing replace the stored list,
 * while a post works on its own copy.
 */
#include "services/NotificationCenter.h"

NotificationCenter& NotificationCenter::Get() {
    // Never destroyed, so components that unregister during program exit still find it.
    static NotificationCenter* const instance = new NotificationCenter();
    return *instance;
}

void NotificationCenter::AddEventListener(uint32_t key, NotificationListener listener) {
    // A new key gets an empty list here, which the next line fills at once.
    NotificationDelegate& list = eventListeners[key];
    list = list.Added(listener);
}

void NotificationCenter::RemoveEventListener(uint32_t key, NotificationListener listener) {
    const auto it = eventListeners.find(key);
    if (it == eventListeners.end()) return;
    it->second = it->second.Removed(listener);
    // Dropping the emptied list lets HasEventListener answer by the key alone.
    if (it->second.empty()) eventListeners.erase(it);
}

void NotificationCenter::RemoveEventListener(uint32_t key) {
    eventListeners.erase(key);
}

bool NotificationCenter::HasEventListener(uint32_t key) const {
    return eventListeners.contains(key);
}

// The pointer leads into the map and dies when the key is erased, so it must not be held across a
// dispatch.
const NotificationDelegate* NotificationCenter::Find(uint32_t key) const {
    const auto it = eventListeners.find(key);
    return it == eventListeners.end() ? nullptr : &it->second;
}

void NotificationCenter::PostDispatchEvent(uint32_t key) {
    const NotificationDelegate* list = Find(key);
    if (!list) return;
    // Copy: the dispatch runs over the list as it is now, whatever listeners change.
    const NotificationDelegate current = *list;
    // Sender and param are both null here, so a listener has to test param before reading it.
    current.Invoke(Notification());
}

void NotificationCenter::PostDispatchEvent(uint32_t key, const EventArgs& param) {
    const NotificationDelegate* list = Find(key);
    if (!list) return;
    const NotificationDelegate current = *list;
    current.Invoke(Notification(&param));
}

void NotificationCenter::PostDispatchEvent(uint32_t key, const void* sender,
                                           const EventArgs& param) {
    const NotificationDelegate* list = Find(key);
    if (!list) return;
    // Needed because a listener that removes the key's last registration erases the stored list in
    // mid-dispatch.
    const NotificationDelegate current = *list;
    current.Invoke(Notification(sender, &param));
}

void NotificationCenter::PostDispatchEvent(uint32_t key, const Notification& n) {
    const NotificationDelegate* list = Find(key);
    if (!list) return;
    const NotificationDelegate current = *list;
    current.Invoke(n);
}
