// The service's every operation goes through one wrapper, Run: it refuses a damaged file, finds
// the caller's session, opens the transaction (or joins the server's batch), answers a repeated
// request id with its first answer, and turns a refusal, a database fault or any other failure
// into the operation's error, with the statistics' cache rolled back to match. So an operation
// here is a few lines that call the rule classes (Accounts, Inventory, Statistics, ...), and
// the rules hold whichever way a call comes in (in-process or HTTP). The file is long because
// it holds every operation; their rules live in those classes, not here.
//
// Sections: opening and closing; batches and sessions; the wrapper; the operations.

#include "platform/backend/Service.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "platform/backend/RandomId.h"
#include "platform/backend/RecordJson.h"
#include "platform/backend/Refusal.h"
#include "platform/engine/Log.h"

namespace backend {

namespace {

// Used both when a fault first shows the damage and when later calls are refused because of it, so
// clients see one text for both.
constexpr const char* kDamagedMessage = "the service's data is damaged; it is repaired at the next call";
// Goes to changes that arrive after their batch has broken, and to whoever commits that batch.
constexpr const char* kBatchLostMessage = "the service could not keep this change; try again";

// Milliseconds since the Unix epoch, from the wall clock; it can step backwards when the machine's
// time is set.
int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Both bounds are allowed values: with 1 to 100, 0 and 101 are refused. It throws, so it belongs
// inside a body passed to Run, which turns the refusal into the operation's error.
void CheckRange(int32_t value, int32_t low, int32_t high, const char* field) {
    if (value < low || value > high)
        throw Refusal(ErrorCode::InvalidParams, std::string(field) + " must be " + std::to_string(low) + " to " +
                                                    std::to_string(high))
            .Detail(field, std::to_string(value));
}

// A changing request's key: the id its client gave it, and the digest of the whole request.
template <class Request>
RequestKey KeyOf(const Request& request) {
    // Without a request id the key stays empty, and Run then neither looks for an earlier answer
    // nor keeps this one. With an id, the digest is made from the request's JSON form, so a change
    // to any field in it changes the key.
    if (!request.RequestId) return {};
    return {request.RequestId, Sha256Hex(DumpJson(ToJson(request)))};
}

}  // namespace

// --- opening and closing ---

Service::Service(std::unique_ptr<Database> db, const ServiceOptions& options, std::shared_ptr<Shared> shared)
    : shared_(std::move(shared)),
      db_(std::move(db)),
      accounts_(*db_),
      titleData_(*db_),
      userData_(*db_),
      statistics_(*db_, shared_->boards),
      clientStatistics_(*db_),
      inventory_(*db_),
      unpaidGames_(*db_),
      adPlacements_(*db_, inventory_, statistics_, unpaidGames_),
      playerEvents_(*db_),
      signups_(*db_),
      answers_(*db_),
      clock_(options.clock),
      titleId_(options.titleId),
      dataDir_(options.dataDir),
      seedDir_(options.seedDir) {}

// The clock from the options replaces the system's when one was given. The operations take their
// time from here, so a given clock governs sessions, statistics and ad limits alike.
int64_t Service::Now() const { return clock_ ? clock_() : SystemNow(); }

// The time is worked out from the options directly, because no Service exists yet whose Now could
// be asked. A null result means the database did not open, with the reason left to `error`.
std::unique_ptr<Service> Service::Open(const ServiceOptions& options, std::string& error) {
    const int64_t now = options.clock ? options.clock() : SystemNow();
    std::optional<OpenedDatabase> opened = DatabaseFile(options.dataDir, options.seedDir).Open(now, error);
    return opened ? FromOpened(std::move(*opened), options, std::make_shared<Shared>()) : nullptr;
}

// Only opened.db is moved from, so the facts about the opening can still be read afterwards and
// copied into the service.
std::unique_ptr<Service> Service::FromOpened(OpenedDatabase opened, const ServiceOptions& options,
                                             std::shared_ptr<Shared> shared) {
    std::unique_ptr<Service> service(new Service(std::move(opened.db), options, std::move(shared)));
    service->damagedMovedTo_ = opened.damagedMovedTo;
    service->restoredCopyDay_ = opened.restoredCopyDay;
    service->seededAtOpen_ = opened.seeded;
    return service;
}

// Gets a Shared of its own, so sessions and cached boards of another Service do not reach it. The
// facts about repair, restored copy and seeding keep their defaults, since no OpenedDatabase comes
// with this way of opening.
std::unique_ptr<Service> Service::OpenExisting(const ServiceOptions& options, Database::Access access,
                                               std::string& error) {
    std::unique_ptr<Database> db = DatabaseFile(options.dataDir, options.seedDir).OpenExisting(access, error);
    if (!db) return nullptr;
    return std::unique_ptr<Service>(new Service(std::move(db), options, std::make_shared<Shared>()));
}

// The reader has its own connection but the same Shared as this service: a ticket issued here is
// known there, both use the same boards, and the visibility lock keeps the reader's reads apart
// from this service's commits.
std::unique_ptr<Service> Service::OpenReader(std::string& error) {
    const ServiceOptions options{dataDir_, seedDir_, titleId_, clock_};
    try {
        std::unique_ptr<Database> db = Database::Open(DatabaseFile(dataDir_, seedDir_).path(), Database::Access::ReadOnly);
        std::unique_ptr<Service> reader(new Service(std::move(db), options, shared_));
        // From here on Run refuses writing operations on this object and BeginChanges returns
        // false.
        reader->reader_ = true;
        return reader;
    } catch (const DatabaseError& e) {
        error = e.what();
        return nullptr;
    }
}

// Swaps a damaged service for one on a replaced file. On failure `service` still holds the old
// object, now without an open database; it must stay marked as damaged, since that mark makes Run
// answer before db_ is touched.
bool Service::ReplaceDamaged(std::unique_ptr<Service>& service, std::string& error) {
    Service& damaged = *service;
    // The file is closed before it is moved: SQLite removes its journal by name at closing.
    damaged.db_.reset();
    // Copied by value, because the old service that owns these members is destroyed before this
    // method ends.
    const ServiceOptions options{damaged.dataDir_, damaged.seedDir_, damaged.titleId_, damaged.clock_};
    std::optional<OpenedDatabase> opened =
        DatabaseFile(options.dataDir, options.seedDir).Replace(damaged.damage_, damaged.Now(), error);
    if (!opened) return false;
    // The sessions go on with the replacement, and the readers of a pool reopen on it.
    std::unique_ptr<Service> replacement = FromOpened(std::move(*opened), options, damaged.shared_);
    // The cached ranks were built from the old file, and the replacement may hold other scores.
    replacement->shared_->boards.Forget();
    // A session names its account by row id, and the replacement may lack that account, for
    // instance when it was restored from an earlier copy. Sessions whose account is not found are
    // dropped; the others keep their tickets.
    try {
        replacement->shared_->sessions.Retain(
            [&](int64_t account) { return replacement->accounts_.FindById(account).has_value(); });
    } catch (const DatabaseError& e) {
        replacement->DatabaseFault(e);  // the players log in again
    }
    // In SQLite an unfinished SELECT keeps its read transaction open, so the lookups above are
    // reset before the service is put to use.
    replacement->db_->ResetStatements();
    // Destroys the old service, so `damaged` must not be used after this line.
    service = std::move(replacement);
    return true;
}

// Takes ownership, so the database is closed when this returns, whichever path is taken. Null is
// accepted and does nothing.
void Service::Close(std::unique_ptr<Service> service) {
    if (!service) return;
    // Built while the service still exists: on the damaged path it is used after the service is
    // gone.
    DatabaseFile file(service->dataDir_, service->seedDir_);
    const int64_t now = service->Now();
    if (!service->Damaged()) {
        std::string why;
        const DatabaseFile::CopyOutcome outcome = file.KeepDailyCopy(*service->db_, now, why);
        if (outcome == DatabaseFile::CopyOutcome::Failed)
            engine::Log::Warning("backend: the day's copy of " + file.path() + " was not taken: " + why);
        // A copy that failed for another reason has just been logged and does not hold up closing.
        // Only damage found while copying goes on to the replacement below.
        if (outcome != DatabaseFile::CopyOutcome::Damaged) return;
        service->damage_ = why;
    }
    // The damaged file is replaced now; the next start tells the player.
    const std::string why = service->damage_;
    // Closes the file before it is replaced. The reason was copied first, because damage_ goes
    // away with the service.
    service.reset();
    std::string error;
    if (!file.ReplaceAtClose(why, now, error)) engine::Log::Error(error);
}

// --- batches and sessions ---

void Service::AddSession(int64_t account, const std::string& digest) {
    // The time kept is that of the login, not of the later commit. CommitChanges adds the waiting
    // sessions when the batch is kept and drops them when it is lost.
    if (batching_) pendingSessions_.push_back({account, digest, Now()});  // the account may not be kept yet
    else shared_->sessions.Add(account, digest, Now());
}

// Starts a batch in which many changes share one commit. False means no batch is open, and each
// change then runs in a transaction of its own.
bool Service::BeginChanges() {
    if (Damaged() || batching_ || reader_) return false;
    try {
        // IMMEDIATE takes SQLite's write lock at once, so a database that is busy with another
        // writer shows it here and not halfway through the batch.
        db_->Exec("BEGIN IMMEDIATE");
    } catch (const DatabaseError& e) {
        engine::Log::Warning(std::string("backend: the changes go one by one: ") + e.what());
        // Called for its effect of marking the service when the fault is damage; the error it
        // returns is not needed.
        DatabaseFault(e);
        return false;
    }
    // Set only after BEGIN succeeded, so Run does not join a transaction that was not opened.
    batching_ = true;
    batchBroken_ = false;
    return true;
}

// False means that none of the batch's changes were kept, including those for which Run had
// already returned a result.
bool Service::CommitChanges(std::string& error) {
    // Cleared first, so the batch is over whichever way this method ends.
    batching_ = false;
    try {
        // SQLite can roll a transaction back by itself on some errors; then there is nothing left
        // to commit and the batch counts as lost.
        if (!batchBroken_ && db_->InTransaction()) {
            // Reads hold this lock shared. Holding it alone over the commit and the cache update
            // keeps a read from seeing new rows with old ranks, or the reverse.
            std::unique_lock visible(shared_->visibility);
            db_->Exec("COMMIT");
            statistics_.Committed();
            for (const PendingSession& s : pendingSessions_) shared_->sessions.Add(s.account, s.digest, s.now);
            pendingSessions_.clear();
            return true;
        }
        error = kBatchLostMessage;
    } catch (const DatabaseError& e) {
        engine::Log::Error(std::string("backend: a batch of changes was lost: ") + e.what());
        error = DatabaseFault(e).ErrorMessage;
    }
    try {
        // ROLLBACK is an error in SQLite when no transaction is open, hence the test.
        if (db_->InTransaction()) db_->Exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // SQLite rolled it back already.
    }
    // The empty mark stands for the start of the batch: the cached changes of all its operations
    // go, just as their rows did.
    statistics_.RolledBackTo({});
    pendingSessions_.clear();
    return false;
}

// Run calls this inside its try block, so a refused ticket becomes an ordinary error of the
// operation.
int64_t Service::RequireSession(const std::string& ticket) { return shared_->sessions.Require(ticket, Now()); }

// --- the wrapper ---

template <class Result, class Request, class Body>
Outcome<Result> Service::Change(Operation op, const std::string& ticket, const Request& request, Body body) {
    // For changes that carry a request id. Login, the display name and player events call Run
    // directly without a key, so repeating one of those carries it out again.
    return Run<Result>(op, &ticket, true, std::move(body), KeyOf(request));
}

// Nullopt tells Run that the request is new and its body must run.
template <class Result>
std::optional<Result> Service::Replay(int64_t account, Operation op, const RequestKey& key) {
    if (!key.id) return std::nullopt;
    const std::optional<std::string> first = answers_.Find(account, op, key, Now());
    if (!first) return std::nullopt;
    Outcome<Result> decoded = FromJson<Result>(Json::parse(*first, nullptr, false));
    // An unreadable answer must not count as a missing one: the body would then run a second time,
    // and an item could be consumed or a reward paid twice. Run turns this exception into
    // InternalError.
    if (!decoded.ok()) throw std::runtime_error("the first answer to request " + *key.id + " cannot be read");
    return std::move(decoded.result);
}

// Checks first, then the body inside a transaction for a change or under the shared lock for a
// read, then one cleanup for all outcomes. Bodies report failure by throwing; the caller gets
// either a result or an error, not both.
template <class Result, class Body>
Outcome<Result> Service::Run(Operation op, const std::string* ticket, bool writes, Body body, const RequestKey& key) {
    Outcome<Result> outcome;
    if (Damaged()) {  // nothing more is read from a damaged file, nor written to it
        outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable, kDamagedMessage);
        outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(op);
        return outcome;
    }
    // The body is not run, because its change could not be kept along with the batch it belongs
    // to.
    if (writes && batching_ && batchBroken_) {  // the batch is lost: its commit fails
        outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable, kBatchLostMessage);
        outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(op);
        return outcome;
    }
    // Taken before the body runs, so a failure undoes this operation's cached changes and leaves
    // those of earlier operations in the same batch.
    const Statistics::Mark mark = statistics_.Marked();
    try {
        // Login has no ticket yet and gets account 0, which its body ignores.
        const int64_t account = ticket ? RequireSession(*ticket) : 0;
        // Caught below as a general failure: the client sees InternalError and the log names the
        // operation.
        if (writes && reader_)
            throw std::logic_error(std::string(OperationName(op)) + " changes data but was sent to a reader");
        if (writes) {
            // Declared inside the try block, so on an exception it is destroyed before a handler
            // restores the statistics' cache.
            Database::Transaction tx(*db_, batching_);
            // Looked up within the same transaction that stores the answer, so no other writer can
            // come between the search and the change.
            outcome.result = Replay<Result>(account, op, key);
            if (!outcome.result) {
                outcome.result = body(account);
                // The answer and the change are committed together, so neither exists without the
                // other. A refusal leaves through an exception and is not kept, so the same
                // request id can be tried again after one.
                if (key.id) answers_.Keep(account, op, key, DumpJson(ToJson(*outcome.result)), Now());
            }
            // SQLite refuses to commit while a writing statement is unfinished, so the statements
            // are reset first.
            db_->ResetStatements();
            if (batching_) {
                tx.Commit();  // kept for the batch's commit, which makes it seen
            } else {
                // Taken only for the commit, so reads can go on while the body works. The cache is
                // updated before the lock is released, which keeps rows and ranks in step for the
                // readers.
                std::unique_lock visible(shared_->visibility);
                tx.Commit();
                statistics_.Committed();
            }
        } else {
            // Shared, so several readers can work at once; only a commit waits for them, and they
            // for it.
            std::shared_lock visible(shared_->visibility);
            outcome.result = body(account);
        }
    } catch (const Refusal& refusal) {
        // A refusal is a normal answer: it is not logged, and the batch is not marked as broken,
        // so its other changes go on.
        statistics_.RolledBackTo(mark);
        outcome.result.reset();
        outcome.error = refusal.error;
    } catch (const DatabaseError& e) {
        statistics_.RolledBackTo(mark);
        batchBroken_ = batching_;  // SQLite may have rolled the whole batch back
        // The result may be filled already when the commit is what failed, and it must not go out
        // beside an error.
        outcome.result.reset();
        engine::Log::Error(std::string("backend: ") + OperationName(op) + " failed: " + e.what());
        outcome.error = DatabaseFault(e);
    } catch (const std::exception& e) {  // the random source failing
        statistics_.RolledBackTo(mark);
        outcome.result.reset();
        engine::Log::Error(std::string("backend: ") + OperationName(op) + " failed: " + e.what());
        // The client gets a general text; the cause goes to the log only.
        outcome.error = BackendError::Make(ErrorCode::InternalError, "the service failed to answer");
    }
    // Reached on every path past the two early refusals, so neither a read nor a failed change
    // leaves a statement open.
    db_->ResetStatements();
    if (outcome.error) outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(op);
    return outcome;
}

// Sorts a fault into three answers. Damage is also recorded in damage_, after which Run refuses
// calls until the service is replaced; a temporary fault asks the client to try later; anything
// else is an internal error.
BackendError Service::DatabaseFault(const DatabaseError& e) {
    if (e.IsDamage()) {
        damage_ = e.what();
        return BackendError::Make(ErrorCode::ServiceUnavailable, kDamagedMessage);
    }
    if (e.IsTemporary())
        return BackendError::Make(ErrorCode::ServiceUnavailable, "the service cannot answer now; try again later");
    return BackendError::Make(ErrorCode::InternalError, "the service failed to answer");
}

// Builds the leaderboards' ranks ahead of the first request. A failure is logged and not passed
// on, and the ranks are forgotten so that a half-built board is not used.
void Service::WarmBoards(int64_t now) {
    if (Damaged()) return;
    try {
        statistics_.WarmBoards(now);
    } catch (const DatabaseError& e) {
        statistics_.ForgetRanks();
        DatabaseFault(e);
        engine::Log::Warning(std::string("backend: the leaderboards could not be prepared: ") + e.what());
    } catch (const std::exception& e) {
        statistics_.ForgetRanks();
        engine::Log::Warning(std::string("backend: the leaderboards could not be prepared: ") + e.what());
    }
    db_->ResetStatements();
}

// --- the operations ---

Outcome<LoginResult> Service::LoginWithCustomID(const LoginWithCustomIDRequest& request, const Caller& caller) {
    // Carries the row id out of the body: the result holds only the public ids, but the session
    // needs this one.
    int64_t accountId = 0;
    Outcome<LoginResult> outcome = Run<LoginResult>(Operation::LoginWithCustomID, nullptr, true, [&](int64_t) {
        if (request.TitleId != titleId_) throw Refusal(ErrorCode::InvalidTitleId, "the title id is not this service's");
        if (request.CustomId.empty() || request.CustomId.size() > 100)
            throw Refusal(ErrorCode::InvalidParams, "a custom id has 1 to 100 characters");
        const int64_t now = Now();
        LoginResult result;
        std::optional<Account> account = accounts_.FindByCustomId(request.CustomId);
        if (!account) {
            if (!request.CreateAccount)
                throw Refusal(ErrorCode::AccountNotFound, "no account has this custom id");
            // Signups from other machines are limited by address. The check comes before the
            // record, so an attempt does not count against itself, and a refusal later in the body
            // undoes the record with the rest.
            if (!caller.OnThisMachine()) {
                signups_.Check(caller.address, now);
                signups_.Record(caller.address, now);
            }
            account = accounts_.Create(request.CustomId, now);
            // In the same transaction as the account, so a failure here leaves no account without
            // its starting items.
            inventory_.GrantStartingItems(account->id, now);
            result.NewlyCreated = true;
        }
        accounts_.RecordLogin(account->id, now);
        accountId = account->id;
        // The ticket itself goes to the client only; the session list gets its digest.
        result.SessionTicket = RandomHex(32);
        result.PlayFabId = account->playFabId;
        result.Entity = {account->entityId, "title_player_account"};
        // `account` was read before RecordLogin ran, so for a returning player this is the login
        // before this one.
        result.LastLoginTime = account->lastLogin;
        if (request.GetUserAccountInfo)
            result.AccountInfo = UserAccountInfo{account->playFabId, account->created, account->customId,
                                                 UserTitleInfo{account->displayName, account->created}};
        return result;
    });
    // Only after Run has succeeded, so no session is made for an account whose creation was
    // undone.
    if (outcome.ok()) AddSession(accountId, Sha256Hex(outcome.result->SessionTicket));
    return outcome;
}

// An empty fault text means the name is allowed. The test for a taken name and the write share one
// transaction, so two players cannot both pass the test and then store the same name. A player's
// own present name is not counted as taken.
Outcome<UpdateUserTitleDisplayNameResult> Service::UpdateUserTitleDisplayName(
    const std::string& ticket, const UpdateUserTitleDisplayNameRequest& request, const Caller&) {
    return Run<UpdateUserTitleDisplayNameResult>(Operation::UpdateUserTitleDisplayName, &ticket, true, [&](int64_t account) {
        if (const std::string fault = Accounts::DisplayNameFault(request.DisplayName); !fault.empty())
            throw Refusal(ErrorCode::NameNotAllowed, "the display name is not allowed").Detail("DisplayName", fault);
        if (accounts_.NameTakenByOther(account, request.DisplayName))
            throw Refusal(ErrorCode::NameNotAvailable, "the display name is taken by another player")
                .Detail("DisplayName", request.DisplayName);
        accounts_.SetDisplayName(account, request.DisplayName);
        return UpdateUserTitleDisplayNameResult{request.DisplayName};
    });
}

// The data is the same for every player, but Run still asks for a valid ticket.
Outcome<GetTitleDataResult> Service::GetTitleData(const std::string& ticket, const GetTitleDataRequest& request,
                                                  const Caller&) {
    return Run<GetTitleDataResult>(Operation::GetTitleData, &ticket, false,
                                   [&](int64_t) { return GetTitleDataResult{titleData_.Get(request.Keys)}; });
}

Outcome<GetTimeResult> Service::GetTime(const std::string& ticket, const GetTimeRequest&, const Caller&) {
    return Run<GetTimeResult>(Operation::GetTime, &ticket, false, [&](int64_t) { return GetTimeResult{Now()}; });
}

Outcome<GetUserDataResult> Service::GetUserData(const std::string& ticket, const GetUserDataRequest& request,
                                                const Caller&) {
    return Run<GetUserDataResult>(Operation::GetUserData, &ticket, false,
                                  [&](int64_t account) { return userData_.Get(account, request.Keys); });
}

Outcome<UpdateUserDataResult> Service::UpdateUserData(const std::string& ticket, const UpdateUserDataRequest& request,
                                                      const Caller&) {
    return Change<UpdateUserDataResult>(Operation::UpdateUserData, ticket, request,
                                        [&](int64_t account) { return userData_.Update(account, request, Now()); });
}

Outcome<UpdatePlayerStatisticsResult> Service::UpdatePlayerStatistics(const std::string& ticket,
                                                                      const UpdatePlayerStatisticsRequest& request,
                                                                      const Caller&) {
    return Change<UpdatePlayerStatisticsResult>(
        Operation::UpdatePlayerStatistics, ticket, request, [&](int64_t account) {
            // Tested before the loop, so an oversized update is refused without touching any
            // statistic.
            if (request.Statistics.empty() || request.Statistics.size() > 25)
                throw Refusal(ErrorCode::InvalidParams, "an update carries 1 to 25 statistics");
            // One time for the whole update, so its statistics cannot fall on two sides of a daily
            // reset.
            const int64_t now = Now();
            // All or nothing: if the third of five statistics is refused, the first two are undone
            // too, in the tables and in the cached ranks.
            for (const StatisticUpdate& s : request.Statistics) {
                const bool startsGame = clientStatistics_.Check(s.StatisticName, s.Value);
                statistics_.Update(account, s.StatisticName, s.Value, now);
                // Records a game that adPlacements_ can later pay for without a video; it was
                // given the same unpaidGames_ at construction.
                if (startsGame) unpaidGames_.Started(account, now);
            }
            return UpdatePlayerStatisticsResult{};
        });
}

Outcome<GetPlayerStatisticsResult> Service::GetPlayerStatistics(const std::string& ticket,
                                                                const GetPlayerStatisticsRequest& request,
                                                                const Caller&) {
    return Run<GetPlayerStatisticsResult>(Operation::GetPlayerStatistics, &ticket, false, [&](int64_t account) {
        return GetPlayerStatisticsResult{statistics_.Get(account, request.StatisticNames, Now())};
    });
}

Outcome<GetLeaderboardResult> Service::GetLeaderboard(const std::string& ticket, const GetLeaderboardRequest& request,
                                                      const Caller&) {
    return Run<GetLeaderboardResult>(Operation::GetLeaderboard, &ticket, false, [&](int64_t) {
        // Without a count the answer has up to 10 entries; a given count must be 1 to 100.
        const int32_t max = request.MaxResultsCount.value_or(10);
        CheckRange(max, 1, 100, "MaxResultsCount");
        // The upper bound is the type's own maximum, so in effect only negative positions are
        // refused.
        CheckRange(request.StartPosition, 0, INT32_MAX, "StartPosition");
        return statistics_.Top(request.StatisticName, request.StartPosition, max, Now());
    });
}

Outcome<GetLeaderboardAroundPlayerResult> Service::GetLeaderboardAroundPlayer(
    const std::string& ticket, const GetLeaderboardAroundPlayerRequest& request, const Caller&) {
    return Run<GetLeaderboardAroundPlayerResult>(
        Operation::GetLeaderboardAroundPlayer, &ticket, false, [&](int64_t account) {
            const int32_t max = request.MaxResultsCount.value_or(kDefaultAroundPlayer);
            CheckRange(max, 1, 100, "MaxResultsCount");
            return statistics_.Around(account, request.StatisticName, max, Now());
        });
}

Outcome<GetUserInventoryResult> Service::GetUserInventory(const std::string& ticket, const GetUserInventoryRequest&,
                                                          const Caller&) {
    return Run<GetUserInventoryResult>(Operation::GetUserInventory, &ticket, false, [&](int64_t account) {
        return GetUserInventoryResult{inventory_.List(account), {}};
    });
}

Outcome<ConsumeItemResult> Service::ConsumeItem(const std::string& ticket, const ConsumeItemRequest& request,
                                                const Caller&) {
    return Change<ConsumeItemResult>(Operation::ConsumeItem, ticket, request,
                                     [&](int64_t account) { return inventory_.Consume(account, request); });
}

Outcome<ConsumeItemsResult> Service::ConsumeItems(const std::string& ticket, const ConsumeItemsRequest& request,
                                                  const Caller&) {
    return Change<ConsumeItemsResult>(Operation::ConsumeItems, ticket, request, [&](int64_t account) {
        // Items and user data change in one transaction, so a game cannot lose the item without
        // saving what it bought, or the reverse. With no data given, DataVersion stays empty.
        ConsumeItemsResult result{inventory_.ConsumeAll(account, request.Items), std::nullopt};
        if (!request.Data.empty())
            result.DataVersion = userData_.Update(account, {request.Data, {}}, Now()).DataVersion;
        return result;
    });
}

Outcome<UnlockContainerItemResult> Service::UnlockContainerItem(const std::string& ticket,
                                                                const UnlockContainerItemRequest& request,
                                                                const Caller&) {
    // Sent with a request id, a repeat after a lost reply gets the first answer and opens no
    // second container.
    return Change<UnlockContainerItemResult>(Operation::UnlockContainerItem, ticket, request, [&](int64_t account) {
        return inventory_.UnlockByItem(account, request.ContainerItemId, Now());
    });
}

Outcome<UnlockContainerItemResult> Service::UnlockContainerInstance(const std::string& ticket,
                                                                    const UnlockContainerInstanceRequest& request,
                                                                    const Caller&) {
    return Change<UnlockContainerItemResult>(Operation::UnlockContainerInstance, ticket, request, [&](int64_t account) {
        return inventory_.UnlockByInstance(account, request.ContainerItemInstanceId, Now());
    });
}

Outcome<GetAdPlacementsResult> Service::GetAdPlacements(const std::string& ticket,
                                                        const GetAdPlacementsRequest& request, const Caller&) {
    return Run<GetAdPlacementsResult>(Operation::GetAdPlacements, &ticket, false, [&](int64_t account) {
        // The request's AppId is what the placements are looked up by, as the ad unit.
        return adPlacements_.ForAdUnit(account, request.AppId, Now());
    });
}

Outcome<ReportAdActivityResult> Service::ReportAdActivity(const std::string& ticket,
                                                          const ReportAdActivityRequest& request, const Caller&) {
    return Change<ReportAdActivityResult>(Operation::ReportAdActivity, ticket, request, [&](int64_t account) {
        adPlacements_.Report(account, request, Now());
        return ReportAdActivityResult{};
    });
}

Outcome<RewardAdActivityResult> Service::RewardAdActivity(const std::string& ticket,
                                                          const RewardAdActivityRequest& request, const Caller&) {
    // The reward's items, statistics and used-up game are written through the rule classes on this
    // same database, so they are kept or undone together. A repeated request id returns the first
    // reward instead of paying again.
    return Change<RewardAdActivityResult>(Operation::RewardAdActivity, ticket, request, [&](int64_t account) {
        return adPlacements_.Reward(account, request, Now());
    });
}

Outcome<WriteEventResponse> Service::WritePlayerEvent(const std::string& ticket, const WritePlayerEventRequest& request,
                                                      const Caller& caller) {
    return Run<WriteEventResponse>(Operation::WritePlayerEvent, &ticket, true, [&](int64_t account) {
        const int64_t now = Now();
        // Only callers from other machines are held to a rate; the check and the event use the
        // same time.
        if (!caller.OnThisMachine()) playerEvents_.CheckRate(account, now);
        return playerEvents_.Write(account, request, now);
    });
}

}  // namespace backend
