#include "platform/backend/ServiceEndpoint.h"

#include <optional>

#include "platform/backend/HttpEnvelope.h"
#include "platform/backend/RecordJson.h"

namespace backend {

namespace {

// The body as JSON. A value nested deeper than the limit is dropped by the parser's callback
// as it is met, so no deep tree is ever built, and the body is then refused.
std::optional<Json> ParseBody(const std::string& body, BackendError& error) {
    if (body.empty()) return Json::object();
    bool tooDeep = false;
    const auto limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= ServiceEndpoint::kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    Json parsed = Json::parse(body, limitDepth, false);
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

template <class Request, class Result>
Outcome<Json> Call(Outcome<Result> (Service::*method)(const std::string&, const Request&),
                   Service& service, const std::string& ticket, const Json& body) {
    return Decoded<Request>(
        body, [&](const Request& request) { return (service.*method)(ticket, request); });
}

Outcome<Json> Login(Service& service, const Json& body) {
    return Decoded<LoginWithCustomIDRequest>(body, [&](const LoginWithCustomIDRequest& request) {
        return service.LoginWithCustomID(request);
    });
}

Outcome<Json> Dispatch(Service& s, const EndpointCall& call, const Json& body) {
    const std::string& t = call.ticket;
    switch (call.op) {
        case Operation::LoginWithCustomID:
            return Login(s, body);
        case Operation::UpdateUserTitleDisplayName:
            return Call(&Service::UpdateUserTitleDisplayName, s, t, body);
        case Operation::GetTitleData:
            return Call(&Service::GetTitleData, s, t, body);
        case Operation::GetTime:
            return Call(&Service::GetTime, s, t, body);
        case Operation::GetUserData:
            return Call(&Service::GetUserData, s, t, body);
        case Operation::UpdateUserData:
            return Call(&Service::UpdateUserData, s, t, body);
        case Operation::UpdatePlayerStatistics:
            return Call(&Service::UpdatePlayerStatistics, s, t, body);
        case Operation::GetPlayerStatistics:
            return Call(&Service::GetPlayerStatistics, s, t, body);
        case Operation::GetLeaderboard:
            return Call(&Service::GetLeaderboard, s, t, body);
        case Operation::GetLeaderboardAroundPlayer:
            return Call(&Service::GetLeaderboardAroundPlayer, s, t, body);
        case Operation::GetUserInventory:
            return Call(&Service::GetUserInventory, s, t, body);
        case Operation::ConsumeItem:
            return Call(&Service::ConsumeItem, s, t, body);
        case Operation::ConsumeItems:
            return Call(&Service::ConsumeItems, s, t, body);
        case Operation::UnlockContainerItem:
            return Call(&Service::UnlockContainerItem, s, t, body);
        case Operation::UnlockContainerInstance:
            return Call(&Service::UnlockContainerInstance, s, t, body);
        case Operation::GetAdPlacements:
            return Call(&Service::GetAdPlacements, s, t, body);
        case Operation::ReportAdActivity:
            return Call(&Service::ReportAdActivity, s, t, body);
        case Operation::RewardAdActivity:
            return Call(&Service::RewardAdActivity, s, t, body);
        case Operation::WritePlayerEvent:
            return Call(&Service::WritePlayerEvent, s, t, body);
    }
    Outcome<Json> unknown;
    unknown.error = BackendError::Make(ErrorCode::InvalidParams, "no such operation");
    return unknown;
}

}  // namespace

EndpointAnswer ServiceEndpoint::Answer(const EndpointCall& call) {
    Outcome<Json> outcome;
    BackendError refused;
    if (call.body.size() > kMaxBodyBytes) {
        outcome.error =
            BackendError::Make(ErrorCode::InvalidParams, "the request body is larger than 64 KB");
        outcome.error->HttpCode = 413;
    } else if (std::optional<Json> body = ParseBody(call.body, refused)) {
        pool_.With(call.op, [&](Service* service) {
            if (service) outcome = Dispatch(*service, call, *body);
        });
        if (!outcome.ok() && !outcome.error)
            outcome.error = BackendError::Make(ErrorCode::ServiceUnavailable,
                                               "the service is not running: " + pool_.Error());
    } else {
        outcome.error = std::move(refused);
    }
    if (!outcome.ok()) {
        outcome.error->ApiEndpoint = std::string("/Client/") + OperationName(call.op);
        return Refuse(*outcome.error);
    }
    return {200, HttpEnvelope::Success(*outcome.result)};
}

EndpointAnswer ServiceEndpoint::Health() const {
    const bool ready = pool_.Ready();
    Json health = Json::object();
    health["status"] = ready ? "ok" : "unavailable";
    return {ready ? 200 : 503, DumpJson(health)};
}

EndpointAnswer ServiceEndpoint::Refuse(const BackendError& error) {
    return {error.HttpCode, HttpEnvelope::Failure(error)};
}

}  // namespace backend
