// One handler of a UI event: a method of an object, or a function. Two method handlers are
// equal when they name the same object and method, so adding one twice has no effect and a
// freshly made one removes an earlier registration. Function handlers never compare equal.
//
//   button->onClick.Add(EventCallback::Of<&UI_GameView::ButtonPause_CallBack>(this));
//   button->onClick.Add([this] { Close(); });
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/uikit/EventContext.h"

namespace uikit {

class EventCallback {
public:
    // A method taking (EventContext&) or nothing.
    template <auto Method, class T>
    static EventCallback Of(T* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>);
        EventCallback cb;
        cb.object_ = static_cast<void*>(object);
        cb.thunk_ = &Thunk<T, Method>;
        return cb;
    }

    EventCallback() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, EventContext&> ||
                                                std::is_invocable_v<F&>>>
    EventCallback(F f) {  // NOLINT: handlers are written as plain lambdas
        if constexpr (std::is_invocable_v<F&, EventContext&>)
            function_ = std::move(f);
        else
            function_ = [g = std::move(f)](EventContext&) mutable { g(); };
    }

    void operator()(EventContext& context) const {
        if (thunk_)
            thunk_(object_, context);
        else if (function_)
            function_(context);
    }
    explicit operator bool() const { return thunk_ || function_; }
    bool SameAs(const EventCallback& o) const {
        return thunk_ && thunk_ == o.thunk_ && object_ == o.object_;
    }
    // Whether it is a method of `object`.
    bool BelongsTo(const void* object) const { return thunk_ && object_ == object; }

private:
    using ThunkFn = void (*)(void*, EventContext&);

    template <class T, auto Method>
    static void Thunk(void* object, EventContext& context) {
        T* self = static_cast<T*>(object);
        if constexpr (std::is_invocable_v<decltype(Method), T*, EventContext&>)
            (self->*Method)(context);
        else
            (self->*Method)();
    }

    void* object_ = nullptr;
    ThunkFn thunk_ = nullptr;
    std::function<void(EventContext&)> function_;
};

}  // namespace uikit
