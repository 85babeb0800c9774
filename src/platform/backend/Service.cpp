#include "platform/backend/Service.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/backend/RandomId.h"
#include "platform/backend/Refusal.h"
#include "platform/backend/Schema.h"
#include "platform/backend/SeedData.h"
#include "platform/engine/Log.h"

namespace backend {

namespace fs = std::filesystem;

namespace {

int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Configure(Database& db) {
    db.Exec("PRAGMA journal_mode = WAL");
    db.Exec("PRAGMA synchronous = NORMAL");
}

// The file is a database of this service, undamaged.
bool IsSound(Database& db) {
    try {
        Configure(db);
    } catch (const DatabaseError&) {
        return false;
    }
    return db.QuickCheckPasses() && HasCurrentSchema(db);
}

// "backend.sqlite.damaged-20240225-080000", or with "-2", "-3"... when taken.
std::string AsideName(const std::string& path, int64_t now) {
    const std::time_t secs = static_cast<std::time_t>(now / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = path + ".damaged-" + stamp;
    for (int n = 2; fs::exists(name); ++n) name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

// Moves the damaged file (and its write-ahead log) aside; false when it cannot be moved.
bool MoveAside(const std::string& path, const std::string& aside) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return false;
    if (fs::exists(path + "-wal")) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return true;
}

void CheckRange(int32_t value, int32_t low, int32_t high, const char* field) {
    if (value < low || value > high)
        throw Refusal(ErrorCode::InvalidParams, std::string(field) + " must be " + std::to_string(low) + " to " +
                                                    std::to_string(high))
            .Detail(field, std::to_string(value));
}

}  // namespace

Service::Service(std::unique_ptr<Database> db)
    : db_(std::move(db)),
      accounts_(*db_),
      titleData_(*db_),
      userData_(*db_),
      statistics_(*db_),
      inventory_(*db_),
      adPlacements_(*db_, inventory_, statistics_),
      playerEvents_(*db_) {}

int64_t Service::Now() const { return clock_ ? clock_() : SystemNow(); }

std::unique_ptr<Service> Service::Open(const ServiceOptions& options, std::string& error) {
    const std::string path = (fs::path(options.dataDir) / kFileName).string();
    const int64_t now = options.clock ? options.clock() : SystemNow();
    std::unique_ptr<Database> db;
    std::optional<std::string> movedTo;
    if (fs::exists(path)) {
        std::string openError;
        db = Database::Open(path, false, openError);
        if (!db || !IsSound(*db)) {
            db.reset();
            const std::string aside = AsideName(path, now);
            if (!MoveAside(path, aside)) {
                error = "the backend database " + path + " is damaged and cannot be moved aside";
                return nullptr;
            }
            engine::Log::Error("the backend database " + path + " was damaged; it was moved to " + aside +
                               " and a fresh one is seeded");
            movedTo = aside;
        }
    }
    if (db) AddMissingIndexes(*db);
    bool seeded = false;
    if (!db) {
        std::optional<SeedData> seed = SeedData::Load(options.seedDir, error);
        if (!seed) return nullptr;
        db = Database::Open(path, true, error);
        if (!db) return nullptr;
        try {
            Configure(*db);
            Database::Transaction tx(*db);
            CreateSchema(*db);
            seed->WriteTo(*db);
            db->Prepare("INSERT INTO meta(key, value) VALUES('seeded_ms', ?)").BindAll(std::to_string(now)).Run();
            db->ResetStatements();
            tx.Commit();
        } catch (const DatabaseError& e) {
            error = "cannot seed the backend database " + path + ": " + e.what();
            db.reset();
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
            return nullptr;
        }
        seeded = true;
    }
    std::unique_ptr<Service> service(new Service(std::move(db)));
    service->clock_ = options.clock;
    service->titleId_ = options.titleId;
    service->damagedMovedTo_ = movedTo;
    service->seededAtOpen_ = seeded;
    return service;
}

void Service::AddSession(int64_t account, const std::string& digest) {
    const int64_t now = Now();
    if (now - lastSweep_ > 60'000) {  // expired sessions go at most once a minute
        lastSweep_ = now;
        std::erase_if(sessions_, [now](const auto& s) { return s.second.expires <= now; });
        for (auto& [id, digests] : sessionsOf_)
            std::erase_if(digests, [this](const std::string& d) { return !sessions_.count(d); });
        std::erase_if(sessionsOf_, [](const auto& entry) { return entry.second.empty(); });
    }
    std::deque<std::string>& mine = sessionsOf_[account];
    mine.push_back(digest);
    sessions_[digest] = {account, now + kSessionLifetimeMs};
    while (mine.size() > kSessionsPerAccount) {
        sessions_.erase(mine.front());
        mine.pop_front();
    }
}

int64_t Service::RequireSession(const std::string& ticket) {
    if (ticket.empty()) throw Refusal(ErrorCode::NotAuthenticated, "the call needs a session ticket; log in first");
    auto it = sessions_.find(Sha256Hex(ticket));
    if (it == sessions_.end()) throw Refusal(ErrorCode::NotAuthenticated, "the session ticket is not valid");
    if (it->second.expires <= Now()) {
        sessions_.erase(it);
        throw Refusal(ErrorCode::NotAuthenticated, "the session has expired; log in again");
    }
    return it->second.account;
}

template <class Result, class Body>
Outcome<Result> Service::Run(Operation op, const std::string* ticket, bool writes, Body body) {
    Outcome<Result> outcome;
    try {
        const int64_t account = ticket ? RequireSession(*ticket) : 0;
        if (writes) {
            Database::Transaction tx(*db_);
            outcome.result = body(account);
            db_->ResetStatements();
            tx.Commit();
        } else {
            outcome.result = body(account);
        }
    } catch (const Refusal& refusal) {
        if (writes) statistics_.ForgetRanks();  // the change was rolled back
        outcome.result.reset();
        outcome.error = refusal.error;
    } catch (const std::exception& e) {  // DatabaseError, or the random source failing
        if (writes) statistics_.ForgetRanks();
        outcome.result.reset();
        engine::Log::Error(std::string("backend: ") + OperationName(op) + " failed: " + e.what());
        outcome.error = BackendError::Make(ErrorCode::InternalError, "the service failed to answer");
    }
    db_->ResetStatements();
    if (outcome.error) outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(op);
    return outcome;
}

void Service::WarmBoards(int64_t now) {
    try {
        statistics_.WarmBoards(now);
    } catch (const std::exception& e) {
        statistics_.ForgetRanks();
        engine::Log::Warning(std::string("backend: the leaderboards could not be prepared: ") + e.what());
    }
    db_->ResetStatements();
}

Outcome<LoginResult> Service::LoginWithCustomID(const LoginWithCustomIDRequest& request) {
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
            account = accounts_.Create(request.CustomId, now);
            inventory_.GrantStartingItems(account->id, now);
            result.NewlyCreated = true;
        }
        accounts_.RecordLogin(account->id, now);
        accountId = account->id;
        result.SessionTicket = RandomHex(32);
        result.PlayFabId = account->playFabId;
        result.Entity = {account->entityId, "title_player_account"};
        result.LastLoginTime = account->lastLogin;
        if (request.GetUserAccountInfo)
            result.AccountInfo = UserAccountInfo{account->playFabId, account->created, account->customId,
                                                 UserTitleInfo{account->displayName, account->created}};
        return result;
    });
    if (outcome.ok()) AddSession(accountId, Sha256Hex(outcome.result->SessionTicket));
    return outcome;
}

Outcome<UpdateUserTitleDisplayNameResult> Service::UpdateUserTitleDisplayName(
    const std::string& ticket, const UpdateUserTitleDisplayNameRequest& request) {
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

Outcome<GetTitleDataResult> Service::GetTitleData(const std::string& ticket, const GetTitleDataRequest& request) {
    return Run<GetTitleDataResult>(Operation::GetTitleData, &ticket, false,
                                   [&](int64_t) { return GetTitleDataResult{titleData_.Get(request.Keys)}; });
}

Outcome<GetTimeResult> Service::GetTime(const std::string& ticket, const GetTimeRequest&) {
    return Run<GetTimeResult>(Operation::GetTime, &ticket, false, [&](int64_t) { return GetTimeResult{Now()}; });
}

Outcome<GetUserDataResult> Service::GetUserData(const std::string& ticket, const GetUserDataRequest& request) {
    return Run<GetUserDataResult>(Operation::GetUserData, &ticket, false,
                                  [&](int64_t account) { return userData_.Get(account, request.Keys); });
}

Outcome<UpdateUserDataResult> Service::UpdateUserData(const std::string& ticket, const UpdateUserDataRequest& request) {
    return Run<UpdateUserDataResult>(Operation::UpdateUserData, &ticket, true,
                                     [&](int64_t account) { return userData_.Update(account, request, Now()); });
}

Outcome<UpdatePlayerStatisticsResult> Service::UpdatePlayerStatistics(const std::string& ticket,
                                                                      const UpdatePlayerStatisticsRequest& request) {
    return Run<UpdatePlayerStatisticsResult>(Operation::UpdatePlayerStatistics, &ticket, true, [&](int64_t account) {
        if (request.Statistics.empty() || request.Statistics.size() > 25)
            throw Refusal(ErrorCode::InvalidParams, "an update carries 1 to 25 statistics");
        const int64_t now = Now();
        for (const StatisticUpdate& s : request.Statistics) statistics_.Update(account, s.StatisticName, s.Value, now);
        return UpdatePlayerStatisticsResult{};
    });
}

Outcome<GetPlayerStatisticsResult> Service::GetPlayerStatistics(const std::string& ticket,
                                                                const GetPlayerStatisticsRequest& request) {
    return Run<GetPlayerStatisticsResult>(Operation::GetPlayerStatistics, &ticket, false, [&](int64_t account) {
        return GetPlayerStatisticsResult{statistics_.Get(account, request.StatisticNames, Now())};
    });
}

Outcome<GetLeaderboardResult> Service::GetLeaderboard(const std::string& ticket, const GetLeaderboardRequest& request) {
    return Run<GetLeaderboardResult>(Operation::GetLeaderboard, &ticket, false, [&](int64_t) {
        const int32_t max = request.MaxResultsCount.value_or(10);
        CheckRange(max, 1, 100, "MaxResultsCount");
        CheckRange(request.StartPosition, 0, INT32_MAX, "StartPosition");
        return statistics_.Top(request.StatisticName, request.StartPosition, max, Now());
    });
}

Outcome<GetLeaderboardAroundPlayerResult> Service::GetLeaderboardAroundPlayer(
    const std::string& ticket, const GetLeaderboardAroundPlayerRequest& request) {
    return Run<GetLeaderboardAroundPlayerResult>(Operation::GetLeaderboardAroundPlayer, &ticket, false,
                                                 [&](int64_t account) {
        const int32_t max = request.MaxResultsCount.value_or(kDefaultAroundPlayer);
        CheckRange(max, 1, 100, "MaxResultsCount");
        return statistics_.Around(account, request.StatisticName, max, Now());
    });
}

Outcome<GetUserInventoryResult> Service::GetUserInventory(const std::string& ticket, const GetUserInventoryRequest&) {
    return Run<GetUserInventoryResult>(Operation::GetUserInventory, &ticket, false,
                                       [&](int64_t account) { return GetUserInventoryResult{inventory_.List(account), {}}; });
}

Outcome<ConsumeItemResult> Service::ConsumeItem(const std::string& ticket, const ConsumeItemRequest& request) {
    return Run<ConsumeItemResult>(Operation::ConsumeItem, &ticket, true,
                                  [&](int64_t account) { return inventory_.Consume(account, request); });
}

Outcome<ConsumeItemsResult> Service::ConsumeItems(const std::string& ticket, const ConsumeItemsRequest& request) {
    return Run<ConsumeItemsResult>(Operation::ConsumeItems, &ticket, true, [&](int64_t account) {
        ConsumeItemsResult result{inventory_.ConsumeAll(account, request.Items), std::nullopt};
        if (!request.Data.empty())
            result.DataVersion = userData_.Update(account, {request.Data, {}}, Now()).DataVersion;
        return result;
    });
}

Outcome<UnlockContainerItemResult> Service::UnlockContainerItem(const std::string& ticket,
                                                                const UnlockContainerItemRequest& request) {
    return Run<UnlockContainerItemResult>(Operation::UnlockContainerItem, &ticket, true, [&](int64_t account) {
        return inventory_.UnlockByItem(account, request.ContainerItemId, Now());
    });
}

Outcome<UnlockContainerItemResult> Service::UnlockContainerInstance(const std::string& ticket,
                                                                    const UnlockContainerInstanceRequest& request) {
    return Run<UnlockContainerItemResult>(Operation::UnlockContainerInstance, &ticket, true, [&](int64_t account) {
        return inventory_.UnlockByInstance(account, request.ContainerItemInstanceId, Now());
    });
}

Outcome<GetAdPlacementsResult> Service::GetAdPlacements(const std::string& ticket, const GetAdPlacementsRequest& request) {
    return Run<GetAdPlacementsResult>(Operation::GetAdPlacements, &ticket, false,
                                      [&](int64_t) { return adPlacements_.ForAdUnit(request.AppId); });
}

Outcome<ReportAdActivityResult> Service::ReportAdActivity(const std::string& ticket,
                                                          const ReportAdActivityRequest& request) {
    return Run<ReportAdActivityResult>(Operation::ReportAdActivity, &ticket, true, [&](int64_t account) {
        adPlacements_.Report(account, request, Now());
        return ReportAdActivityResult{};
    });
}

Outcome<RewardAdActivityResult> Service::RewardAdActivity(const std::string& ticket,
                                                          const RewardAdActivityRequest& request) {
    return Run<RewardAdActivityResult>(Operation::RewardAdActivity, &ticket, true,
                                       [&](int64_t account) { return adPlacements_.Reward(account, request, Now()); });
}

Outcome<WriteEventResponse> Service::WritePlayerEvent(const std::string& ticket, const WritePlayerEventRequest& request) {
    return Run<WriteEventResponse>(Operation::WritePlayerEvent, &ticket, true,
                                   [&](int64_t account) { return playerEvents_.Write(account, request, Now()); });
}

}  // namespace backend
