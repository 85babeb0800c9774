/*
 * Carries each client operation to a service, either hosted in the process or reached over HTTP,
 * and brings the answer back to the main thread. The public methods pass through Send, which
 * settles the request id, the test hooks and the ticket on the calling thread and posts a job to
 * the worker. The job makes the call, stores the ticket of a successful login and queues one of
 * the two callbacks. The session is shared between the threads under its own mutex. The jobs hold
 * plain pointers to the host and the transport, which must outlive them.
 */
#include "platform/backend/BackendClient.h"

#include <chrono>
#include <type_traits>

#include "platform/engine/MainThread.h"

namespace backend {

BackendClient::BackendClient(const ServiceOptions& options)
    : host_(std::make_unique<ServiceHost>(options)) {
    // The worker's first job, ahead of the login: on a large board it takes a few tens of
    // milliseconds that the first leaderboard screen would otherwise wait for.
    if (host_->Ready()) {
        using namespace std::chrono;
        // Read here rather than in the job, so the boards are warmed for the time of construction.
        const int64_t now =
            options.clock
                ? options.clock()
                : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        worker_.Post(Worker::Clock::now(), [host = host_.get(), now] {
            if (Service* service = host->Acquire()) service->WarmBoards(now);
        });
    }
}

BackendClient::BackendClient(const RemoteService& remote) {
    // A URL that does not parse does not throw: `remote_` and `host_` both stay null, and Send
    // answers every call with the text in `remoteError_`.
    if (std::optional<net::ServerUrl> url = net::ServerUrl::Parse(remote.url, remoteError_))
        remote_ = std::make_unique<HttpTransport>(std::move(*url), remote.url, remote.caFile);
}

BackendClient::~BackendClient() = default;

bool BackendClient::IsClientLoggedIn() const {
    return !Ticket().empty();
}

void BackendClient::ForgetSession() {
    // Calls already sent keep their own copy of the ticket, and a login still under way sets a new
    // one when it succeeds.
    std::lock_guard lock(session_->mutex);
    session_->ticket.clear();
}

std::string BackendClient::Ticket() const {
    // Returns a copy made under the lock, because the worker may replace the ticket at the same
    // time.
    std::lock_guard lock(session_->mutex);
    return session_->ticket;
}

// The service belongs to the worker: the clock changes there, in turn with the calls.
void BackendClient::SetServiceClock(std::function<int64_t()> clock) {
    // A remote service keeps its own clock, so there is nothing to set.
    if (!host_) return;
    worker_.Post(Worker::Clock::now(),
                 [host = host_.get(), clock = std::move(clock)] { host->SetClock(clock); });
}

namespace {

// The operation over HTTP: the request as JSON out, the result decoded from the answer.
template <class Result, class Request>
Outcome<Result> OverHttp(HttpTransport& remote, Operation op, const std::string& ticket,
                         const Request& request) {
    // Fails in two ways: an error from the transport or the service is passed on as it is, while
    // an answer that does not decode becomes ServiceUnavailable with the decoder's message
    // attached.
    Outcome<Json> answer = remote.Call(op, ticket, ToJson(request));
    Outcome<Result> outcome;
    if (!answer.ok()) {
        outcome.error = std::move(answer.error);
        return outcome;
    }
    outcome = FromJson<Result>(*answer.result);
    if (!outcome.ok())
        outcome.error = BackendError::Make(
            ErrorCode::ServiceUnavailable,
            "the service's answer could not be read: " + outcome.error->ErrorMessage);
    return outcome;
}

}  // namespace

// A request that changes something, and so carries a request id.
template <class Request>
concept Changing = requires(Request request) { request.RequestId; };

// Everything up to the Post runs on the calling thread, so the hooks and the ticket are taken in
// the order of sending, whatever the delays.
template <class Result, class Request>
void BackendClient::Send(Operation op, Request request, ServiceCall<Result, Request> call,
                         ResultCallback<Result> onResult, ErrorCallback onError) {
    RetryIds::Sent sent;
    if constexpr (Changing<Request>) {
        if (!request.RequestId) {
            // The id is asked for with the request's JSON while it still has no id, so that
            // repeating the same request gives the same text. An id set by the caller is kept;
            // `sent` then stays empty and Answered is not called.
            sent = retryIds_->For(op, DumpJson(ToJson(request)));
            if (!sent.id.empty()) request.RequestId = sent.id;
        }
    }
    const bool fail = hooks_.TakeFailure(op);
    const bool lose = hooks_.TakeLostAnswer(op);
    const double delay = hooks_.DelayOf(op);
    const auto due = Worker::Clock::now() + std::chrono::duration_cast<Worker::Clock::duration>(
                                                std::chrono::duration<double>(delay));
    std::shared_ptr<std::atomic<int>> awaited = delay > 0 ? nullptr : awaited_;
    // Counted before the Post, or the worker could finish and count down first. A delayed call has
    // a null `awaited` and is left out of the count.
    if (awaited) ++*awaited;
    worker_.Post(due, [host = host_.get(), remote = remote_.get(), remoteError = remoteError_,
                       session = session_, ticket = Ticket(), op, fail, lose, awaited, call,
                       retryIds = retryIds_, sent = std::move(sent),
                       request = std::move(request), onResult = std::move(onResult),
                       onError = std::move(onError)] {
        Outcome<Result> outcome;
        // A set failure skips the call altogether, so nothing changes in the service.
        if (fail) {
            outcome.error =
                BackendError::Make(ErrorCode::ServiceUnavailable,
                                   "the service did not answer (failure set by a test)");
        } else if (remote) {
            outcome = OverHttp<Result>(*remote, op, ticket, request);
        } else if (!host) {
            outcome.error =
                BackendError::Make(ErrorCode::ServiceUnavailable,
                                   "the service's address is not usable: " + remoteError);
        } else if (Service* service = host->Acquire()) {
            outcome = call(*service, ticket, request);
        } else {
            outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable,
                                               "the service is not running: " + host->Error());
        }
        // Here the call has already run and its changes stay, while the client sees a failure;
        // this is the case a repeated request id has to cover.
        if (lose) {
            outcome.result.reset();
            outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable,
                                               "the service's answer was lost (a test's)");
        }
        // Stored before the callback is queued, so `onResult` already finds the client logged in.
        // A lost login answer has no result left and sets no ticket.
        if constexpr (std::is_same_v<Result, LoginResult>) {
            if (outcome.ok()) {
                std::lock_guard lock(session->mutex);
                session->ticket = outcome.result->SessionTicket;
            }
        }
        if (outcome.error) outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(op);
        // Told before the callbacks are queued, so a resend from `onError` comes after this
        // outcome is known.
        if (!sent.id.empty()) retryIds->Answered(op, sent, outcome.ok());
        // The callbacks run on the main thread, not on the worker; either may be empty and is then
        // skipped.
        engine::MainThread::Post([outcome = std::move(outcome), onResult, onError] {
            if (outcome.ok()) {
                if (onResult) onResult(*outcome.result);
            } else if (onError) {
                onError(*outcome.error);
            }
        });
        // Counted down after the callback is queued: once the count reaches 0, the callbacks of
        // the counted calls are already waiting on the main thread.
        if (awaited) --*awaited;
    });
}

void BackendClient::LoginWithCustomID(LoginWithCustomIDRequest request,
                                      ResultCallback<LoginResult> onResult, ErrorCallback onError) {
    // Replaces whatever title id the caller filled in.
    request.TitleId = titleId_;
    Send<LoginResult, LoginWithCustomIDRequest>(
        Operation::LoginWithCustomID, std::move(request),
        [](Service& service, const std::string&, const LoginWithCustomIDRequest& r) {
            return service.LoginWithCustomID(r);
        },
        std::move(onResult), std::move(onError));
}

// Every other operation: the service's method of the same name, sent with the ticket.
#define SANDWELL_BACKEND_CALL(Name, Request, Result)                            \
    void BackendClient::Name(Request request, ResultCallback<Result> onResult,  \
                             ErrorCallback onError) {                           \
        Send<Result, Request>(                                                  \
            Operation::Name, std::move(request),                                \
            [](Service& service, const std::string& ticket, const Request& r) { \
                return service.Name(ticket, r);                                 \
            },                                                                  \
            std::move(onResult), std::move(onError));                           \
    }

// GetTime, for example, becomes a method that sends Operation::GetTime and calls
// service.GetTime(ticket, r). The name must therefore exist, spelled alike, in the enum, in
// Service and in this class.
SANDWELL_BACKEND_CALL(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest,
                      UpdateUserTitleDisplayNameResult)
SANDWELL_BACKEND_CALL(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
SANDWELL_BACKEND_CALL(GetTime, GetTimeRequest, GetTimeResult)
SANDWELL_BACKEND_CALL(GetUserData, GetUserDataRequest, GetUserDataResult)
SANDWELL_BACKEND_CALL(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
SANDWELL_BACKEND_CALL(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest,
                      UpdatePlayerStatisticsResult)
SANDWELL_BACKEND_CALL(GetPlayerStatistics, GetPlayerStatisticsRequest, GetPlayerStatisticsResult)
SANDWELL_BACKEND_CALL(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult)
SANDWELL_BACKEND_CALL(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest,
                      GetLeaderboardAroundPlayerResult)
SANDWELL_BACKEND_CALL(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
SANDWELL_BACKEND_CALL(ConsumeItem, ConsumeItemRequest, ConsumeItemResult)
SANDWELL_BACKEND_CALL(ConsumeItems, ConsumeItemsRequest, ConsumeItemsResult)
SANDWELL_BACKEND_CALL(UnlockContainerItem, UnlockContainerItemRequest, UnlockContainerItemResult)
SANDWELL_BACKEND_CALL(UnlockContainerInstance, UnlockContainerInstanceRequest,
                      UnlockContainerItemResult)
SANDWELL_BACKEND_CALL(GetAdPlacements, GetAdPlacementsRequest, GetAdPlacementsResult)
SANDWELL_BACKEND_CALL(ReportAdActivity, ReportAdActivityRequest, ReportAdActivityResult)
SANDWELL_BACKEND_CALL(RewardAdActivity, RewardAdActivityRequest, RewardAdActivityResult)
SANDWELL_BACKEND_CALL(WritePlayerEvent, WritePlayerEventRequest, WriteEventResponse)

#undef SANDWELL_BACKEND_CALL

}  // namespace backend
