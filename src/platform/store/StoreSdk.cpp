#include "platform/store/StoreSdk.h"

#include <openssl/rand.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Resources.h"

namespace store {

namespace {

// 12 random bytes as 24 lower-case hexadecimal digits; empty when the random source fails.
std::string NewObjectId() {
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xA7 becomes "a7".
        id += kDigits[b >> 4];
        id += kDigits[b & 15];
    }
    return id;
}

// Accepts just the form NewObjectId makes, so an upper-case digit in the file counts as damage.
bool IsObjectId(const std::string& id) {
    return id.size() == 24 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The password database comes first, then USER, then a fixed name, so the result is never empty.
std::string SystemUserName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "player";
}

}  // namespace

StoreSdk::StoreSdk(std::string dataDir, std::string nicknameSetting)
    : path_((std::filesystem::path(dataDir) / kFileName).string()),
      nickname_(nicknameSetting.empty() ? SystemUserName() : std::move(nicknameSetting)) {}

bool StoreSdk::Init(const StoreConfig& config) {
    ready_ = config.clientId.size() == 18 && config.clientToken.size() == 40 && !config.serverUrl.empty();
    if (!ready_) engine::Log::Error("store: the client settings are malformed (client id 18 and token 40 characters)");
    config_ = config;
    return ready_;
}

std::optional<StoreSdk::AccountFile> StoreSdk::ReadAccount() const {
    if (!std::filesystem::exists(path_)) return std::nullopt;
    const auto bytes = engine::ReadFileBytes(path_);
    // Parsing without exceptions gives a discarded value for bad text, and an unreadable file
    // gives null; neither is an object, so both end in the damaged case below.
    const auto json = bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
    if (!json.is_object() || !json.contains("objectId") || !json["objectId"].is_string() ||
        !IsObjectId(json["objectId"].get<std::string>()) || !json.contains("signedIn") || !json["signedIn"].is_boolean()) {
        engine::Log::Error("store: " + path_ + " is damaged; the next login starts a new store account");
        return std::nullopt;
    }
    return AccountFile{json["objectId"].get<std::string>(), json["signedIn"].get<bool>()};
}

bool StoreSdk::WriteAccount(const AccountFile& account) const {
    if (std::filesystem::exists(path_) && !ReadAccount()) {
        // A failed rename is ignored, and the write below goes ahead anyway.
        std::error_code ec;  // keep the damaged file for whoever wants to look at it
        std::filesystem::rename(path_, path_ + ".damaged", ec);
    }
    const std::string text =
        nlohmann::json{{"objectId", account.objectId}, {"signedIn", account.signedIn}}.dump(2) + "\n";
    return engine::WriteFileAtomic(path_, text.data(), text.size());
}

std::optional<StoreUser> StoreSdk::SignedInUser() const {
    const auto account = ReadAccount();
    if (!account || !account->signedIn) return std::nullopt;
    return StoreUser{account->objectId, nickname_};
}

void StoreSdk::GetCurrentUser(std::function<void(std::optional<StoreUser>)> answer) {
    // The user is read now, on the calling thread; a login or logout before the task runs does not
    // change this answer.
    engine::MainThread::Post([user = ready_ ? SignedInUser() : std::nullopt, answer = std::move(answer)] {
        if (answer) answer(user);
    });
}

void StoreSdk::Login(std::function<void(const StoreUser&)> onSuccess,
                     std::function<void(const StoreException&)> onError) {
    auto fail = [onError](int code, std::string message) {
        engine::MainThread::Post([onError, e = StoreException{code, std::move(message)}] {
            if (onError) onError(e);
        });
    };
    if (!ready_) return fail(kLoginNotReady, "the store SDK is not initialised");
    if (const auto scripted = script_.TakeLogin()) {
        if (*scripted == StoreScript::Login::Cancel) return fail(kLoginCancelled, "the player cancelled the login");
        return fail(kLoginFailed, "the store could not be reached");
    }
    if (!prompt_) return fail(kLoginFailed, "the app offers no sign-in step");
    // The step may answer at once or later; only its first answer counts.
    auto answered = std::make_shared<bool>(false);
    engine::MainThread::Post(life_.Wrap([this, answered, onSuccess, onError] {
        prompt_(nickname_, life_.Wrap([this, answered, onSuccess, onError](bool accepted) {
            if (*answered) return;
            *answered = true;
            FinishSignIn(accepted, onSuccess, onError);
        }));
    }));
}

void StoreSdk::FinishSignIn(bool accepted, const std::function<void(const StoreUser&)>& onSuccess,
                            const std::function<void(const StoreException&)>& onError) {
    if (!accepted) {
        if (onError) onError({kLoginCancelled, "the player cancelled the login"});
        return;
    }
    // A readable account keeps its object id through logout and login; a new id is made only when
    // the file is absent or damaged.
    AccountFile account = ReadAccount().value_or(AccountFile{NewObjectId(), false});
    account.signedIn = true;
    // The id is empty when the random source failed; such an account must not be written, as
    // ReadAccount would call it damaged.
    if (account.objectId.empty() || !WriteAccount(account)) {
        if (onError) onError({kLoginFailed, "the store account could not be kept in " + path_});
        return;
    }
    if (onSuccess) onSuccess(StoreUser{account.objectId, nickname_});
}

void StoreSdk::Logout() {
    // Without a readable account there is nothing to sign out, and no file is made.
    if (auto account = ReadAccount()) {
        account->signedIn = false;
        WriteAccount(*account);
    }
}

}  // namespace store
