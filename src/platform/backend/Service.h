// The embedded backend service: a SQLite file in the data folder, seeded once from the files
// of assets/backend, answering every operation synchronously with its result or an error.
// Every operation but the login needs the session ticket the login gave; every change runs
// inside one transaction. One thread at a time (the client's worker, or a tool); a server
// answers on several, through readers that share this service's sessions and leaderboards
// (OpenReader, ServicePool).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/backend/Accounts.h"
#include "platform/backend/AdPlacements.h"
#include "platform/backend/BackendError.h"
#include "platform/backend/Caller.h"
#include "platform/backend/ClientStatistics.h"
#include "platform/backend/Database.h"
#include "platform/backend/DatabaseFile.h"
#include "platform/backend/Inventory.h"
#include "platform/backend/Operation.h"
#include "platform/backend/Outcome.h"
#include "platform/backend/PlayerEvents.h"
#include "platform/backend/RankBoards.h"
#include "platform/backend/Records.h"
#include "platform/backend/RequestAnswers.h"
#include "platform/backend/ServiceFiles.h"
#include "platform/backend/Sessions.h"
#include "platform/backend/Signups.h"
#include "platform/backend/Statistics.h"
#include "platform/backend/TitleData.h"
#include "platform/backend/UnpaidGames.h"
#include "platform/backend/UserData.h"
#include "platform/backend/WriterFirstMutex.h"

namespace backend {

struct ServiceOptions {
    std::string dataDir;
    std::string seedDir;  // the folder of the seed files
    std::string titleId;  // the title this service answers for
    std::function<int64_t()> clock;  // ms since 1970 UTC; empty: the system clock
};

class Service {
public:
    static constexpr const char* kFileName = ServiceFiles::kFileName;
    static constexpr int64_t kSessionLifetimeMs = Sessions::kLifetimeMs;
    static constexpr size_t kSessionsPerAccount = Sessions::kPerAccount;

    // Opens the file, or seeds a new one when there is none. A damaged file is moved aside
    // under a new name (logged) and replaced by its last good copy, or by a freshly seeded
    // file when there is no copy (DatabaseFile). Nullptr with `error` when no service can be
    // had: seed files bad, or a fault that may pass (a full disk, a lock, a read-only
    // folder), which leaves every file as it was.
    static std::unique_ptr<Service> Open(const ServiceOptions& options, std::string& error);
    // The maker's tool: an existing, sound file only, never created or repaired.
    static std::unique_ptr<Service> OpenExisting(const ServiceOptions& options, Database::Access access,
                                                 std::string& error);
    // Closes the file of a service that found it damaged and puts the service that opens its
    // replacement in `service`; the players logged in keep their sessions where the
    // replacement still has their accounts. False with `error` as Open: `service` then holds
    // only its sessions, for the next try.
    static bool ReplaceDamaged(std::unique_ptr<Service>& service, std::string& error);
    // A clean close: the day's copy is taken when due, after a whole-file check. A file that
    // fails it, or that a statement found damaged, is replaced now, and the next opening
    // tells what became of it (DamagedFileMovedTo, RestoredCopyDay).
    static void Close(std::unique_ptr<Service> service);
    // Another connection to this service's file, for the operations that change nothing,
    // answering with this service's sessions and leaderboards; it may run on another thread
    // while this one changes data. Nullptr with `error` when the file cannot be opened.
    std::unique_ptr<Service> OpenReader(std::string& error);
    // Several changes in one transaction, as a server commits the changes that came in
    // together: each change of the operations called between these runs in a savepoint of
    // its own (a refused one leaves the others), and none is kept or seen by a read before
    // CommitChanges. False from BeginChanges: the changes go one by one. False from
    // CommitChanges (`error` says why): every change since BeginChanges is lost, though
    // each was answered.
    bool BeginChanges();
    bool CommitChanges(std::string& error);
    // A reader found the file damaged: this service stops answering too, until ReplaceDamaged.
    void NoteDamageOf(const Service& reader) { damage_ = reader.damage_; }

    // Where a damaged file was moved at opening (or at the close before), if one was.
    const std::optional<std::string>& DamagedFileMovedTo() const { return damagedMovedTo_; }
    bool SeededAtOpen() const { return seededAtOpen_; }
    // yyyymmdd of the copy restored then, if one was.
    const std::optional<int>& RestoredCopyDay() const { return restoredCopyDay_; }
    // A statement found the file damaged: every later call is refused until ReplaceDamaged
    // has put a service on its replacement.
    bool Damaged() const { return !damage_.empty(); }
    void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
    // Prepares the leaderboards' rank indexes of the day `now` falls in; a failure only logs,
    // since every read builds a missing index itself.
    void WarmBoards(int64_t now);
    int64_t Now() const;

    // The operations. `caller` is who sends the call, as the way in saw it (Caller.h); the
    // embedded service's calls are local.
    Outcome<LoginResult> LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                           const Caller& caller = Caller::Local());
    Outcome<UpdateUserTitleDisplayNameResult> UpdateUserTitleDisplayName(
        const std::string& ticket, const UpdateUserTitleDisplayNameRequest& request,
        const Caller& caller = Caller::Local());
    Outcome<GetTitleDataResult> GetTitleData(const std::string& ticket, const GetTitleDataRequest& request,
                                             const Caller& caller = Caller::Local());
    Outcome<GetTimeResult> GetTime(const std::string& ticket, const GetTimeRequest& request,
                                   const Caller& caller = Caller::Local());
    Outcome<GetUserDataResult> GetUserData(const std::string& ticket, const GetUserDataRequest& request,
                                           const Caller& caller = Caller::Local());
    Outcome<UpdateUserDataResult> UpdateUserData(const std::string& ticket, const UpdateUserDataRequest& request,
                                                 const Caller& caller = Caller::Local());
    Outcome<UpdatePlayerStatisticsResult> UpdatePlayerStatistics(const std::string& ticket,
                                                                 const UpdatePlayerStatisticsRequest& request,
                                                                 const Caller& caller = Caller::Local());
    Outcome<GetPlayerStatisticsResult> GetPlayerStatistics(const std::string& ticket,
                                                           const GetPlayerStatisticsRequest& request,
                                                           const Caller& caller = Caller::Local());
    Outcome<GetLeaderboardResult> GetLeaderboard(const std::string& ticket, const GetLeaderboardRequest& request,
                                                 const Caller& caller = Caller::Local());
    Outcome<GetLeaderboardAroundPlayerResult> GetLeaderboardAroundPlayer(
        const std::string& ticket, const GetLeaderboardAroundPlayerRequest& request,
        const Caller& caller = Caller::Local());
    Outcome<GetUserInventoryResult> GetUserInventory(const std::string& ticket, const GetUserInventoryRequest& request,
                                                     const Caller& caller = Caller::Local());
    Outcome<ConsumeItemResult> ConsumeItem(const std::string& ticket, const ConsumeItemRequest& request,
                                           const Caller& caller = Caller::Local());
    // All of the request's items and its user data in one transaction, or nothing.
    Outcome<ConsumeItemsResult> ConsumeItems(const std::string& ticket, const ConsumeItemsRequest& request,
                                             const Caller& caller = Caller::Local());
    Outcome<UnlockContainerItemResult> UnlockContainerItem(const std::string& ticket,
                                                           const UnlockContainerItemRequest& request,
                                                           const Caller& caller = Caller::Local());
    Outcome<UnlockContainerItemResult> UnlockContainerInstance(const std::string& ticket,
                                                               const UnlockContainerInstanceRequest& request,
                                                               const Caller& caller = Caller::Local());
    Outcome<GetAdPlacementsResult> GetAdPlacements(const std::string& ticket, const GetAdPlacementsRequest& request,
                                                   const Caller& caller = Caller::Local());
    Outcome<ReportAdActivityResult> ReportAdActivity(const std::string& ticket, const ReportAdActivityRequest& request,
                                                     const Caller& caller = Caller::Local());
    Outcome<RewardAdActivityResult> RewardAdActivity(const std::string& ticket, const RewardAdActivityRequest& request,
                                                     const Caller& caller = Caller::Local());
    Outcome<WriteEventResponse> WritePlayerEvent(const std::string& ticket, const WritePlayerEventRequest& request,
                                                 const Caller& caller = Caller::Local());

    // The parts, for the maker's tool (which changes them inside its own transactions).
    Database& database() { return *db_; }
    Accounts& accounts() { return accounts_; }
    TitleData& titleData() { return titleData_; }
    Statistics& statistics() { return statistics_; }
    Inventory& inventory() { return inventory_; }
    AdPlacements& adPlacements() { return adPlacements_; }
    PlayerEvents& playerEvents() { return playerEvents_; }

private:
    // What every connection of one service shares.
    struct Shared {
        Sessions sessions;
        RankBoards boards;
        // Held shared by a read, exclusively while a change is committed and reaches the rank
        // indexes: a read never sees the indexes and the file disagree.
        WriterFirstMutex visibility;
    };
    Service(std::unique_ptr<Database> db, const ServiceOptions& options, std::shared_ptr<Shared> shared);
    static std::unique_ptr<Service> FromOpened(OpenedDatabase opened, const ServiceOptions& options,
                                               std::shared_ptr<Shared> shared);
    // Runs `body` (given the ticket's account) in a transaction; refusals and database faults
    // become the outcome's error, named after `op`. A changing request with an id (`key`)
    // answered before gets its first answer, and `body` does not run; its first answer is
    // kept in the transaction of its change.
    template <class Result, class Body>
    Outcome<Result> Run(Operation op, const std::string* ticket, bool writes, Body body, const RequestKey& key = {});
    // Run for a request that changes something, under the request's id when it has one.
    template <class Result, class Request, class Body>
    Outcome<Result> Change(Operation op, const std::string& ticket, const Request& request, Body body);
    // The first answer to a repeated request, or none.
    template <class Result>
    std::optional<Result> Replay(int64_t account, Operation op, const RequestKey& key);
    // How a database fault reaches the caller: damage (remembered, so the file gets
    // replaced) and faults that may pass as the service not answering; anything else as the
    // service's own failure.
    BackendError DatabaseFault(const DatabaseError& e);
    int64_t RequireSession(const std::string& ticket);
    void AddSession(int64_t account, const std::string& digest);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Database> db_;
    bool reader_ = false;  // opened by OpenReader: refuses to change data
    Accounts accounts_;
    TitleData titleData_;
    UserData userData_;
    Statistics statistics_;
    ClientStatistics clientStatistics_;
    Inventory inventory_;
    UnpaidGames unpaidGames_;
    AdPlacements adPlacements_;
    PlayerEvents playerEvents_;
    Signups signups_;
    RequestAnswers answers_;
    std::function<int64_t()> clock_;
    std::string titleId_;
    std::string dataDir_, seedDir_;
    std::optional<std::string> damagedMovedTo_;
    std::optional<int> restoredCopyDay_;
    bool seededAtOpen_ = false;
    std::string damage_;  // what a statement found, once the file proved damaged
    bool batching_ = false, batchBroken_ = false;  // between BeginChanges and CommitChanges
    struct PendingSession {
        int64_t account;
        std::string digest;
        int64_t now;
    };
    std::vector<PendingSession> pendingSessions_;  // logins of the batch, valid once it is kept
};

}  // namespace backend
