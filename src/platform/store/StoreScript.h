// What tests and the tools can make the store answer next: a cancelled or failed login, a
// refused age check. Each scripted answer is used once.
#pragma once

#include <mutex>
#include <optional>

namespace store {

class StoreScript {
public:
    enum class Login { Cancel, Fail };
    void NextLogin(Login answer);
    void NextAgeCheckRefused(int code);
    void Clear();

    std::optional<Login> TakeLogin();
    std::optional<int> TakeAgeCheck();

private:
    std::mutex mutex_;
    std::optional<Login> login_;
    std::optional<int> ageCheck_;
};

}  // namespace store
