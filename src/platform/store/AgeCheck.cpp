/*
 * Picks one answer code for a Startup call from a chain of tests, the first match winning, and
 * posts it to the handler given to Init.
 */
#include "platform/store/AgeCheck.h"

#include "platform/engine/MainThread.h"

namespace store {

void AgeCheck::Init(Config config, Handler handler) {
    config_ = std::move(config);
    handler_ = std::move(handler);
}

void AgeCheck::Startup(const std::string& userId, bool useStoreLogin) {
    int code = kAllowed;
    std::string message = "play is allowed";
    const auto user = sdk_.SignedInUser();
    if (!handler_) {
        return;  // nobody to answer
    } else if (config_.clientId.empty()) {
        code = kNotReady, message = "the age check was not initialised";
    } else if (!useStoreLogin || !user || user->objectId != userId) {
        code = kUnknownUser, message = "the user is not the signed-in store user";
    } else if (const auto refused = sdk_.script().TakeAgeCheck()) {
        // The script is asked last, so a scripted refusal stays waiting while an earlier test
        // fails.
        code = *refused, message = "the age rules do not allow play now";
    }
    // The task owns copies, so a later Init does not change it.
    engine::MainThread::Post([handler = handler_, code, message] { handler(code, message); });
}

}  // namespace store
