// The argument records that travel with bus events, and the notification a listener
// receives. Records are owned by the poster and only live for the synchronous post.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

struct EventArgs {
    virtual ~EventArgs() = default;
};

// EScoreChange: the new total. EScoreAdd: the points of one clear and where to show them.
struct EventScore : EventArgs {
    int32_t score = 0;
    engine::Vec3 screenPos;
};

// EMatch: the combo rank of the clear (Config::ComboType Good..Master).
struct EventMatch : EventArgs {
    int32_t type = 0;
};

// Non-owning: sender and param belong to the poster.
struct Notification {
    const void* sender = nullptr;
    const EventArgs* param = nullptr;

    Notification() = default;
    explicit Notification(const EventArgs* p) : param(p) {}
    Notification(const void* s, const EventArgs* p) : sender(s), param(p) {}
};
