// Listens to every event of the bus while alive and hands each to one function, with its
// id. The headless tools print events through it; tests record them.
#pragma once

#include <functional>
#include <string>

#include "services/NotificationCenter.h"

class BusTap {
public:
    using Handler = std::function<void(ENotificationMsgType, const Notification&)>;

    explicit BusTap(Handler handler);
    ~BusTap();
    BusTap(const BusTap&) = delete;
    BusTap& operator=(const BusTap&) = delete;

    static const char* Name(ENotificationMsgType type);

private:
    template <ENotificationMsgType K>
    void On(const Notification& n) {
        handler_(K, n);
    }
    template <size_t... I>
    void ForAll(bool add, std::index_sequence<I...>);

    Handler handler_;
};
