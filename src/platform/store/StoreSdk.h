// The store SDK on the desktop: a local store account for this machine. Its object id is made
// once from random bytes and kept, with the sign-in, in "store_account.json" in the data
// folder; the nickname comes from a setting or the system user name. The first login asks the
// player through the sign-in step the app provides; later runs find the user signed in.
// Every answer arrives on the main thread (engine::MainThread).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/LifeGuard.h"
#include "platform/store/StoreScript.h"
#include "platform/store/StoreUser.h"

namespace store {

struct StoreConfig {
    std::string clientId;     // 18 characters
    std::string clientToken;  // 40 characters; never logged
    std::string serverUrl;
    std::string region;  // "CN"
};

class StoreSdk {
public:
    static constexpr const char* kFileName = "store_account.json";
    // Shown to the player in the sign-in step; the step answers true to sign in, false to cancel.
    using SignInPrompt = std::function<void(const std::string& nickname, std::function<void(bool)> answer)>;

    // `nicknameSetting` empty: the system user name.
    StoreSdk(std::string dataDir, std::string nicknameSetting = {});

    // False (logged, without the token) when the settings are malformed; logins then fail.
    bool Init(const StoreConfig& config);
    void SetSignInPrompt(SignInPrompt prompt) { prompt_ = std::move(prompt); }
    StoreScript& script() { return script_; }

    // The user signed in on this machine, or none.
    void GetCurrentUser(std::function<void(std::optional<StoreUser>)> answer);
    // Runs the sign-in step; the user, or an exception with kLoginCancelled when the player
    // cancels, kLoginFailed or kLoginNotReady otherwise.
    void Login(std::function<void(const StoreUser&)> onSuccess, std::function<void(const StoreException&)> onError);
    // Signs out (the object id is kept).
    void Logout();

    // Read on the calling thread; for the age check.
    std::optional<StoreUser> SignedInUser() const;
    const std::string& nickname() const { return nickname_; }

private:
    struct AccountFile {
        std::string objectId;
        bool signedIn = false;
    };
    std::optional<AccountFile> ReadAccount() const;
    bool WriteAccount(const AccountFile& account) const;
    void FinishSignIn(bool accepted, const std::function<void(const StoreUser&)>& onSuccess,
                      const std::function<void(const StoreException&)>& onError);

    std::string path_;
    std::string nickname_;
    bool ready_ = false;
    StoreConfig config_;
    SignInPrompt prompt_;
    StoreScript script_;
    engine::LifeGuard life_;  // answers posted after destruction do nothing
};

}  // namespace store
