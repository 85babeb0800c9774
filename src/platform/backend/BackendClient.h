// The game's backend client. Each operation takes its request, a result callback and an error
// callback, and returns at once: the service answers on the client's worker thread and the
// callback runs on the main thread when the frame drains engine::MainThread. The service is
// the embedded one, called in-process, or a `sandwell server` reached over HTTP (the same
// requests as JSON, HttpTransport). The client keeps the session ticket of its last
// successful login and sends it with every other call; the service refuses calls without a
// valid one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/backend/BackendError.h"
#include "platform/backend/HttpTransport.h"
#include "platform/backend/Records.h"
#include "platform/backend/RetryIds.h"
#include "platform/backend/Service.h"
#include "platform/backend/ServiceHost.h"
#include "platform/backend/TestHooks.h"
#include "platform/backend/Worker.h"

namespace backend {

template <class Result>
using ResultCallback = std::function<void(const Result&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

// A service reached over HTTP instead of the embedded one.
struct RemoteService {
    std::string url;     // http://HOST:PORT or https://HOST[:PORT]
    std::string caFile;  // the certificate authorities https trusts; empty: the system's
};

class BackendClient {
public:
    // Opens (or creates and seeds) the embedded service of `options.dataDir`, at once. When
    // that fails for a reason that may pass, the next call tries again.
    explicit BackendClient(const ServiceOptions& options);
    // The service at `remote.url`; nothing is opened until the first call.
    explicit BackendClient(const RemoteService& remote);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // False when the service could not be opened; calls then answer ServiceUnavailable with
    // ServiceError() in their message, until an opening works.
    bool ServiceReady() const { return host_ ? host_->Ready() : remote_ != nullptr; }
    std::string ServiceError() const { return host_ ? host_->Error() : remoteError_; }
    // Once: the text to show when the service's file was damaged or missing and replaced.
    std::optional<std::string> TakeDamagedDatabaseNotice() {
        return host_ ? host_->TakeNotice() : std::nullopt;
    }
    bool Remote() const { return !host_; }

    // The title the client logs into (the game sets it before the login).
    const std::string& TitleId() const { return titleId_; }
    void SetTitleId(std::string titleId) { titleId_ = std::move(titleId); }
    bool IsClientLoggedIn() const;
    // Drops the session ticket (tests: the next calls go without one).
    void ForgetSession();

    TestHooks& hooks() { return hooks_; }
    // Calls sent without a test delay whose answers are not yet on the main-thread queue: a
    // headless tool that waits for none before each frame sees every answer at the same frame
    // in every run.
    int AnswersAwaited() const { return *awaited_; }
    // The embedded service's clock, for tests. It changes on the worker, behind the calls
    // already due. A remote service keeps its own.
    void SetServiceClock(std::function<int64_t()> clock);

    void LoginWithCustomID(LoginWithCustomIDRequest request, ResultCallback<LoginResult> onResult,
                           ErrorCallback onError);
    void UpdateUserTitleDisplayName(UpdateUserTitleDisplayNameRequest request,
                                    ResultCallback<UpdateUserTitleDisplayNameResult> onResult,
                                    ErrorCallback onError);
    void GetTitleData(GetTitleDataRequest request, ResultCallback<GetTitleDataResult> onResult,
                      ErrorCallback onError);
    void GetTime(GetTimeRequest request, ResultCallback<GetTimeResult> onResult,
                 ErrorCallback onError);
    void GetUserData(GetUserDataRequest request, ResultCallback<GetUserDataResult> onResult,
                     ErrorCallback onError);
    void UpdateUserData(UpdateUserDataRequest request,
                        ResultCallback<UpdateUserDataResult> onResult, ErrorCallback onError);
    void UpdatePlayerStatistics(UpdatePlayerStatisticsRequest request,
                                ResultCallback<UpdatePlayerStatisticsResult> onResult,
                                ErrorCallback onError);
    void GetPlayerStatistics(GetPlayerStatisticsRequest request,
                             ResultCallback<GetPlayerStatisticsResult> onResult,
                             ErrorCallback onError);
    void GetLeaderboard(GetLeaderboardRequest request,
                        ResultCallback<GetLeaderboardResult> onResult, ErrorCallback onError);
    void GetLeaderboardAroundPlayer(GetLeaderboardAroundPlayerRequest request,
                                    ResultCallback<GetLeaderboardAroundPlayerResult> onResult,
                                    ErrorCallback onError);
    void GetUserInventory(GetUserInventoryRequest request,
                          ResultCallback<GetUserInventoryResult> onResult, ErrorCallback onError);
    void ConsumeItem(ConsumeItemRequest request, ResultCallback<ConsumeItemResult> onResult,
                     ErrorCallback onError);
    void ConsumeItems(ConsumeItemsRequest request, ResultCallback<ConsumeItemsResult> onResult,
                      ErrorCallback onError);
    void UnlockContainerItem(UnlockContainerItemRequest request,
                             ResultCallback<UnlockContainerItemResult> onResult,
                             ErrorCallback onError);
    void UnlockContainerInstance(UnlockContainerInstanceRequest request,
                                 ResultCallback<UnlockContainerItemResult> onResult,
                                 ErrorCallback onError);
    void GetAdPlacements(GetAdPlacementsRequest request,
                         ResultCallback<GetAdPlacementsResult> onResult, ErrorCallback onError);
    void ReportAdActivity(ReportAdActivityRequest request,
                          ResultCallback<ReportAdActivityResult> onResult, ErrorCallback onError);
    void RewardAdActivity(RewardAdActivityRequest request,
                          ResultCallback<RewardAdActivityResult> onResult, ErrorCallback onError);
    void WritePlayerEvent(WritePlayerEventRequest request,
                          ResultCallback<WriteEventResponse> onResult, ErrorCallback onError);

private:
    // The session ticket, shared with the jobs that may outlive a call.
    struct Session {
        std::mutex mutex;
        std::string ticket;
    };
    // How the embedded service answers an operation.
    template <class Result, class Request>
    using ServiceCall = Outcome<Result> (*)(Service&, const std::string& ticket, const Request&);
    template <class Result, class Request>
    void Send(Operation op, Request request, ServiceCall<Result, Request> call,
              ResultCallback<Result> onResult, ErrorCallback onError);
    std::string Ticket() const;

    // One of the two: the embedded service (used by the worker's jobs, and closed cleanly
    // after the worker stops), or the remote one.
    std::unique_ptr<ServiceHost> host_;
    std::unique_ptr<HttpTransport> remote_;
    std::string remoteError_;  // why the remote service's address cannot be used
    std::string titleId_;
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
    TestHooks hooks_;
    std::shared_ptr<RetryIds> retryIds_ = std::make_shared<RetryIds>();
    std::shared_ptr<std::atomic<int>> awaited_ = std::make_shared<std::atomic<int>>(0);
    Worker worker_;  // last: stopped first, before the service it uses goes away
};

}  // namespace backend
