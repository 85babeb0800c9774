// The game's event bus: numbered events, posted synchronously to every listener of the
// key in registration order. One bus for the whole program, main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "services/EventArgs.h"
#include "services/NotificationDelegate.h"
#include "services/NotificationListener.h"

enum class ENotificationMsgType : uint32_t {
    EGroupDone = 0,
    EGameOver,
    EScoreChange,
    EGroupCreate,
    EGroupHold,
    EGameStart,
    EADLoad,
    EADReward,
    EMatch,
    EBoom,
    ERebirth,
    EGuidePos,
    EScoreAdd,
    ELittleBoom,
};

class NotificationCenter {
public:
    static NotificationCenter& Get();

    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void AddEventListener(uint32_t key, NotificationListener listener);
    // Removes the last registration equal to `listener`; the key goes with its last one.
    void RemoveEventListener(uint32_t key, NotificationListener listener);
    void RemoveEventListener(uint32_t key);
    bool HasEventListener(uint32_t key) const;

    void PostDispatchEvent(uint32_t key);
    void PostDispatchEvent(uint32_t key, const EventArgs& param);
    void PostDispatchEvent(uint32_t key, const void* sender, const EventArgs& param);
    void PostDispatchEvent(uint32_t key, const Notification& n);

    void AddEventListener(ENotificationMsgType key, NotificationListener listener) {
        AddEventListener(ToKey(key), listener);
    }
    void RemoveEventListener(ENotificationMsgType key, NotificationListener listener) {
        RemoveEventListener(ToKey(key), listener);
    }
    void RemoveEventListener(ENotificationMsgType key) { RemoveEventListener(ToKey(key)); }
    bool HasEventListener(ENotificationMsgType key) const { return HasEventListener(ToKey(key)); }
    void PostDispatchEvent(ENotificationMsgType key) { PostDispatchEvent(ToKey(key)); }
    void PostDispatchEvent(ENotificationMsgType key, const EventArgs& param) {
        PostDispatchEvent(ToKey(key), param);
    }
    void PostDispatchEvent(ENotificationMsgType key, const void* sender, const EventArgs& param) {
        PostDispatchEvent(ToKey(key), sender, param);
    }
    void PostDispatchEvent(ENotificationMsgType key, const Notification& n) {
        PostDispatchEvent(ToKey(key), n);
    }

private:
    NotificationCenter() = default;
    static uint32_t ToKey(ENotificationMsgType key) { return static_cast<uint32_t>(key); }

    // The listeners current now, or null when the key has none.
    const NotificationDelegate* Find(uint32_t key) const;

    // A present key always maps to a non-empty list.
    std::unordered_map<uint32_t, NotificationDelegate> eventListeners;
};
