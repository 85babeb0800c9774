// The login and the backend session: the store login (with its retry after a cancel), the
// store's age check, the backend login by the store user's id, and the naming of a new
// player. For a returning player the login goes on to load the server data; a new player's
// data is loaded once named.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "online/DateTime.h"
#include "online/OnlineCallbacks.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/store/AgeCheck.h"

namespace engine {
class Component;
class PlayerPrefs;
}  // namespace engine
namespace store {
class StoreSdk;
struct StoreUser;
struct StoreException;
}  // namespace store
class BackendCalls;
class OnlineDialogs;
class PlayerTelemetry;

class OnlineSession {
public:
    // A name as typed gets a four-digit number, so that players who type the same name still
    // get names of their own; a number another player has is drawn again, this many times in
    // all before the backend's refusal is shown. The backend takes at most 25 characters.
    static constexpr int kNameAttempts = 5;
    static constexpr int kNameNumberDigits = 4;
    static constexpr int kMaxTypedName = 25 - kNameNumberDigits;

    // Set by whoever builds the scene; any may stay null in a scene built for a test.
    store::StoreSdk* storeSdk = nullptr;
    store::AgeCheck* ageCheck = nullptr;
    engine::PlayerPrefs* prefs = nullptr;

    store::AgeCheck::Config aniconfig;
    std::string roleId;
    std::string roleName;
    std::string entityId;
    std::string entityType;
    DateTime createTime;
    std::optional<std::string> channelName;  // the store nickname
    InitCallback initCB;
    std::string tapId;
    // Draws the names' numbers; seeded with the scene's seed, so that a headless run names its
    // player the same way every time, and apart from the scene's generator, so that naming
    // does not change the games that follow.
    engine::Random nameRandom;

    struct Parts {
        engine::Component& owner;  // runs the login retry
        BackendCalls& calls;
        OnlineDialogs& dialogs;
        PlayerTelemetry& telemetry;
        std::function<void(SdkCallback)> loadServerData;
    };
    explicit OnlineSession(Parts parts);

    void initSDK(InitCallback cb);
    // `name` as typed, with a number added: "Sandy" is named "Sandy4821".
    void NewPlayer(const std::string& name, NewPlayerCallback callBack);
    bool LoggedIn() const { return loggedIn_; }
    // A store login retry is waiting for its time.
    bool ReLoginWaiting() const { return reLoginWaiting_; }

private:
    // The store login, the age check and the backend login, in this order.
    void initTaptapAsync();
    void quickTapLoginAsync();
    engine::Routine ReLogin();
    void OnStoreUser(const store::StoreUser& user);
    void OnStoreLoginError(const store::StoreException& e);
    void checkAnti(const std::string& userId);
    void initPlayFabSDK(const std::string& userId);
    void OnLogin(const backend::LoginResult& result);
    // One try of NewPlayer with a newly drawn number.
    void SendNewName(const std::string& name, int attemptsLeft, NewPlayerCallback callBack);
    std::string NameNumber();

    Parts parts_;
    bool loggedIn_ = false;
    bool reLoginWaiting_ = false;
};
