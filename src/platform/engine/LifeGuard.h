// Callbacks that outlive their owner do nothing. An owner keeps a LifeGuard and wraps with it
// every callback it hands to something that may call back later (a worker's completion, a
// posted task, an SDK's listener); the wrapped callback runs only while the guard lives and
// has not ended.
//
// Wrap and End belong to the owner's thread; a wrapped callback may be copied on any thread,
// and is called on the owner's.
#pragma once

#include <memory>
#include <utility>

namespace engine {

class LifeGuard {
public:
    LifeGuard() = default;
    LifeGuard(const LifeGuard&) = delete;
    LifeGuard& operator=(const LifeGuard&) = delete;

    // `f`, doing nothing once this guard has ended or is gone.
    template <class F>
    auto Wrap(F f) const {
        return [life = std::weak_ptr<const int>(life_), f = std::move(f)](auto&&... args) mutable {
            if (!life.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }
    // Every callback wrapped so far does nothing from now on.
    void End() { life_.reset(); }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
