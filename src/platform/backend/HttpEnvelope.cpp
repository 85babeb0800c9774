#include "platform/backend/HttpEnvelope.h"

namespace backend {

const char* HttpEnvelope::StatusName(int httpStatus) {
    switch (httpStatus) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 413:
            return "PayloadTooLarge";
        case 429:
            return "TooManyRequests";
        case 431:
            return "RequestHeaderFieldsTooLarge";
        case 500:
            return "InternalServerError";
        case 503:
            return "ServiceUnavailable";
        default:
            return httpStatus < 500 ? "BadRequest" : "InternalServerError";
    }
}

std::string HttpEnvelope::Success(const Json& data) {
    Json answer = Json::object();
    answer["code"] = 200;
    answer["status"] = StatusName(200);
    answer["data"] = data;
    return DumpJson(answer);
}

std::string HttpEnvelope::Failure(const BackendError& error) {
    Json fields = ToJson(error);
    Json answer = Json::object();
    answer["code"] = error.HttpCode;
    answer["status"] = StatusName(error.HttpCode);
    for (auto& [key, value] : fields.items())
        if (key != "code") answer[key] = std::move(value);
    return DumpJson(answer);
}

Outcome<Json> HttpEnvelope::Read(int httpStatus, const std::string& body) {
    Outcome<Json> outcome;
    const Json answer = Json::parse(body, nullptr, false);
    if (httpStatus == 200 && answer.is_object() && answer.contains("data") &&
        answer["data"].is_object()) {
        outcome.result = answer["data"];
        return outcome;
    }
    if (httpStatus != 200 && answer.is_object()) {
        Outcome<BackendError> error = FromJson<BackendError>(answer);
        if (error.ok()) {
            outcome.error = std::move(*error.result);
            return outcome;
        }
    }
    outcome.error = BackendError::Make(
        ErrorCode::ServiceUnavailable,
        "the service's answer (HTTP " + std::to_string(httpStatus) + ") could not be read");
    return outcome;
}

}  // namespace backend
