/*
 * Turns an HTTP call into a Service call and its outcome into a status and a body. Answer checks
 * the body's size, parses it, borrows a Service from the pool and lets Dispatch choose the method.
 * Call and Login both go through Decoded, which converts JSON to the typed request and the typed
 * result back to JSON. Failures travel as the error of an Outcome, so Answer builds refusals from
 * every stage in one place.
 */
#include "platform/backend/ServiceEndpoint.h"

#include <optional>

#include "platform/backend/HttpEnvelope.h"
#include "platform/backend/RecordJson.h"

namespace backend {

namespace {

// The body as JSON. A value nested deeper than the limit is dropped by the parser's callback
// as it is met, so no deep tree is ever built, and the body is then refused.
std::optional<Json> ParseBody(const std::string& body, BackendError& error) {
    // An absent body counts as {}, so an operation without parameters can be called with none;
    // FromJson still decides whether the request is complete.
    if (body.empty()) return Json::object();
    bool tooDeep = false;
    const auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // The outermost value opens at depth 0, so with a limit of 32 the 32nd nested level opens
        // at depth 31 and passes, and the 33rd opens at depth 32 and is refused.
        if (opens && depth >= ServiceEndpoint::kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns exceptions off: bad syntax comes back as a discarded value, tested
    // below.
    Json parsed = Json::parse(body, limitDepth, false);
    // Tested before is_discarded, because a tree the callback dropped need not come back marked as
    // discarded and could pass for a valid body.
    if (tooDeep) {
        error = BackendError::Make(ErrorCode::InvalidParams,
                                   "the body nests deeper than " +
                                       std::to_string(ServiceEndpoint::kMaxJsonDepth) + " levels");
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        error = BackendError::Make(ErrorCode::InvalidParams, "the body is not JSON");
        return std::nullopt;
    }
    return parsed;
}

// Decodes the request, has `answer` answer it, encodes its result.
template <class Request, class Answer>
Outcome<Json> Decoded(const Json& body, Answer answer) {
    // Request must be named by the caller, since it can't be deduced from the arguments. The
    // answer runs only on a request that decoded, so a malformed one never reaches the service.
    Outcome<Json> outcome;
    Outcome<Request> request = FromJson<Request>(body);
    if (!request.ok()) {
        outcome.error = std::move(request.error);
        return outcome;
    }
    auto result = answer(*request.result);
    if (result.ok())
        outcome.result = ToJson(*result.result);
    else
        outcome.error = std::move(result.error);
    return outcome;
}

// Request and Result are deduced from the method pointer. A default argument is not part of a
// pointer's type, so the caller has to be passed here; it is the remote peer, not the local
// default.
template <class Request, class Result>
Outcome<Json> Call(Outcome<Result> (Service::*method)(const std::string&, const Request&, const Caller&),
                   Service& service, const EndpointCall& call, const Json& body) {
    return Decoded<Request>(body, [&](const Request& request) {
        return (service.*method)(call.ticket, request, Caller::Remote(call.peer));
    });
}

// Apart from Call because the login takes no ticket, so its signature differs; call.ticket is
// ignored.
Outcome<Json> Login(Service& service, const EndpointCall& call, const Json& body) {
    return Decoded<LoginWithCustomIDRequest>(body, [&](const LoginWithCustomIDRequest& request) {
        return service.LoginWithCustomID(request, Caller::Remote(call.peer));
    });
}

Outcome<Json> Dispatch(Service& s, const EndpointCall& call, const Json& body) {
    switch (call.op) {
        case Operation::LoginWithCustomID:
            return Login(s, call, body);
        case Operation::UpdateUserTitleDisplayName:
            return Call(&Service::UpdateUserTitleDisplayName, s, call, body);
        case Operation::GetTitleData:
            return Call(&Service::GetTitleData, s, call, body);
        case Operation::GetTime:
            return Call(&Service::GetTime, s, call, body);
        case Operation::GetUserData:
            return Call(&Service::GetUserData, s, call, body);
        case Operation::UpdateUserData:
            return Call(&Service::UpdateUserData, s, call, body);
        case Operation::UpdatePlayerStatistics:
            return Call(&Service::UpdatePlayerStatistics, s, call, body);
        case Operation::GetPlayerStatistics:
            return Call(&Service::GetPlayerStatistics, s, call, body);
        case Operation::GetLeaderboard:
            return Call(&Service::GetLeaderboard, s, call, body);
        case Operation::GetLeaderboardAroundPlayer:
            return Call(&Service::GetLeaderboardAroundPlayer, s, call, body);
        case Operation::GetUserInventory:
            return Call(&Service::GetUserInventory, s, call, body);
        case Operation::ConsumeItem:
            return Call(&Service::ConsumeItem, s, call, body);
        case Operation::ConsumeItems:
            return Call(&Service::ConsumeItems, s, call, body);
        case Operation::UnlockContainerItem:
            return Call(&Service::UnlockContainerItem, s, call, body);
        case Operation::UnlockContainerInstance:
            return Call(&Service::UnlockContainerInstance, s, call, body);
        case Operation::GetAdPlacements:
            return Call(&Service::GetAdPlacements, s, call, body);
        case Operation::ReportAdActivity:
            return Call(&Service::ReportAdActivity, s, call, body);
        case Operation::RewardAdActivity:
            return Call(&Service::RewardAdActivity, s, call, body);
        case Operation::WritePlayerEvent:
            return Call(&Service::WritePlayerEvent, s, call, body);
    }
    // Reached only by an op value that matches no case above; a new operation needs its own case
    // or it is refused here.
    Outcome<Json> unknown;
    unknown.error = BackendError::Make(ErrorCode::InvalidParams, "no such operation");
    return unknown;
}

}  // namespace

EndpointAnswer ServiceEndpoint::Answer(const EndpointCall& call) {
    Outcome<Json> outcome;
    BackendError refused;
    // Checked before parsing, so an oversized body costs no parse: 65536 bytes pass, 65537 are
    // refused with status 413.
    if (call.body.size() > kMaxBodyBytes) {
        outcome.error =
            BackendError::Make(ErrorCode::InvalidParams, "the request body is larger than 64 KB");
        outcome.error->HttpCode = 413;
    } else if (std::optional<Json> body = ParseBody(call.body, refused)) {
        // The outcome the callback stores is provisional until With returns, because a change can
        // be answered and still fail to be kept.
        const bool kept = pool_.With(call.op, [&](Service* service) {
            if (service) outcome = Dispatch(*service, call, *body);
        });
        // A success already stored must be dropped here, or the player would be told of a change
        // that was lost.
        if (!kept) {
            outcome.result.reset();
            // Neither result nor error means the callback got no service and Dispatch did not run.
            outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable, "the service could not keep this change; try again");
        } else if (!outcome.ok() && !outcome.error)
            outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable,
                                               "the service is not running: " + pool_.Error());
    } else {
        outcome.error = std::move(refused);
    }
    if (!outcome.ok()) {
        // Set here for every refusal, including those made before any Service method ran.
        outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(call.op);
        return Refuse(*outcome.error);
    }
    return {200, HttpEnvelope::Success(std::move(*outcome.result))};
}

// Answers with bare JSON rather than the envelope; the status code alone, 200 or 503, tells
// whether the service is ready.
EndpointAnswer ServiceEndpoint::Health() const {
    const bool ready = pool_.Ready();
    Json health = Json::object();
    health["status"] = ready ? "ok" : "unavailable";
    return {ready ? 200 : 503, DumpJson(health)};
}

// The HTTP status comes from the error itself, which is why Answer sets HttpCode on an oversized
// body; ApiEndpoint is left as the caller set it.
EndpointAnswer ServiceEndpoint::Refuse(const BackendError& error) {
    return {error.HttpCode, HttpEnvelope::Failure(error)};
}

}  // namespace backend
