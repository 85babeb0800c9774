// One entry of a callback list: an object and one of its methods taking a Notification.
// Two listeners are equal when they name the same object and the same method, whichever
// wrapper they came from, so a freshly built listener removes an earlier registration.
#pragma once

#include <type_traits>

#include "services/EventArgs.h"

class NotificationListener {
public:
    // NotificationListener::Of<&Foo::OnScore>(this)
    template <auto Method, class T>
    static NotificationListener Of(T* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "a listener is a method of its object");
        static_assert(std::is_invocable_r_v<void, decltype(Method), T*, const Notification&>,
                      "a listener method takes (const Notification&)");
        return NotificationListener(static_cast<void*>(object), &Thunk<T, Method>);
    }

    void operator()(const Notification& n) const { call_(object_, n); }

    friend bool operator==(const NotificationListener&, const NotificationListener&) = default;

private:
    using CallFn = void (*)(void*, const Notification&);

    NotificationListener(void* object, CallFn call) : object_(object), call_(call) {}

    // One function per (class, method): its address identifies the method.
    template <class T, auto Method>
    static void Thunk(void* object, const Notification& n) {
        (static_cast<T*>(object)->*Method)(n);
    }

    void* object_;
    CallFn call_;
};
