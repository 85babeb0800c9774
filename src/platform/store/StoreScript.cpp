/*
 * Holds at most one waiting answer of each kind under a mutex; setting one again replaces it.
 */
#include "platform/store/StoreScript.h"

namespace store {

void StoreScript::NextLogin(Login answer) {
    std::lock_guard lock(mutex_);
    login_ = answer;
}

void StoreScript::NextAgeCheckRefused(int code) {
    std::lock_guard lock(mutex_);
    ageCheck_ = code;
}

void StoreScript::Clear() {
    std::lock_guard lock(mutex_);
    login_.reset();
    ageCheck_.reset();
}

std::optional<StoreScript::Login> StoreScript::TakeLogin() {
    std::lock_guard lock(mutex_);
    std::optional<Login> answer;
    // Swapping with an empty optional reads and clears under one lock, so two callers cannot take
    // the same answer.
    answer.swap(login_);
    return answer;
}

std::optional<int> StoreScript::TakeAgeCheck() {
    std::lock_guard lock(mutex_);
    std::optional<int> answer;
    answer.swap(ageCheck_);
    return answer;
}

}  // namespace store
