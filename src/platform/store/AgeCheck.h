// The store's age-compliance check. Startup answers, on the main thread, 500 when the signed-in
// store user may play; a user id that is not the signed-in user's is refused.
#pragma once

#include <functional>
#include <string>

#include "platform/store/StoreSdk.h"

namespace store {

class AgeCheck {
public:
    static constexpr int kAllowed = 500;
    static constexpr int kRefused = 1030;      // the age rules do not allow play now
    static constexpr int kUnknownUser = 9002;  // not the signed-in store user
    static constexpr int kNotReady = 9001;     // Startup before Init

    struct Config {
        std::string clientId;
        bool showSwitchAccount = false;
    };
    using Handler = std::function<void(int code, const std::string& message)>;

    explicit AgeCheck(StoreSdk& sdk) : sdk_(sdk) {}
    void Init(Config config, Handler handler);
    void Startup(const std::string& userId, bool useStoreLogin);

private:
    StoreSdk& sdk_;
    Config config_;
    Handler handler_;
};

}  // namespace store
