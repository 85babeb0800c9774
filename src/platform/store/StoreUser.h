// The store account signed in on this machine, and the store's error.
#pragma once

#include <optional>
#include <string>

namespace store {

struct StoreUser {
    std::string objectId;                 // made once for this machine, kept in the data folder
    std::optional<std::string> nickname;  // the user's "nickname" property
};

struct StoreException {
    int code = 0;
    std::string message;
};

// The store's codes.
inline constexpr int kLoginNotReady = 80000;  // Init was not called, or with malformed settings
inline constexpr int kLoginFailed = 80001;    // the login did not go through
inline constexpr int kLoginCancelled = 80002;  // the player cancelled the sign-in step

}  // namespace store
