/*
 * Builds errors from a single ErrorCode and turns them into text. Make derives both the HTTP
 * status and the name from the code it is given, and leaves ApiEndpoint and ErrorDetails empty for
 * others to fill. GenerateErrorReport leaves out whichever of those two is still empty.
 */
#include "platform/backend/BackendError.h"

namespace backend {

const char* ErrorName(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidParams: return "InvalidParams";
        case ErrorCode::NotAuthenticated: return "NotAuthenticated";
        case ErrorCode::InvalidTitleId: return "InvalidTitleId";
        case ErrorCode::AccountNotFound: return "AccountNotFound";
        case ErrorCode::NameNotAllowed: return "NameNotAllowed";
        case ErrorCode::StatisticNotFound: return "StatisticNotFound";
        case ErrorCode::ItemNotFound: return "ItemNotFound";
        case ErrorCode::NoRemainingUses: return "NoRemainingUses";
        case ErrorCode::ContainerNotFound: return "ContainerNotFound";
        case ErrorCode::ItemNotInCatalog: return "ItemNotInCatalog";
        case ErrorCode::PlacementNotFound: return "PlacementNotFound";
        case ErrorCode::AdActivityRefused: return "AdActivityRefused";
        case ErrorCode::ServiceUnavailable: return "ServiceUnavailable";
        case ErrorCode::InternalError: return "InternalError";
        case ErrorCode::StatisticNotWritable: return "StatisticNotWritable";
        case ErrorCode::LimitExceeded: return "LimitExceeded";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new code is given no name.
    return "InternalError";
}

namespace {

int HttpCodeOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::NotAuthenticated: return 401;
        case ErrorCode::AccountNotFound:
        case ErrorCode::StatisticNotFound:
        case ErrorCode::ItemNotFound:
        case ErrorCode::ContainerNotFound:
        case ErrorCode::ItemNotInCatalog:
        case ErrorCode::PlacementNotFound: return 404;
        case ErrorCode::LimitExceeded: return 429;
        case ErrorCode::ServiceUnavailable: return 503;
        case ErrorCode::InternalError: return 500;
        // The remaining refusals, such as NameNotAllowed or NoRemainingUses, count as bad
        // requests; a new code lands here too unless it gets its own case.
        default: return 400;
    }
}

}  // namespace

BackendError BackendError::Make(ErrorCode code, std::string message) {
    BackendError e;
    e.HttpCode = HttpCodeOf(code);
    e.Error = code;
    // Qualified because the member ErrorName hides the function of the same name here.
    e.ErrorName = backend::ErrorName(code);
    e.ErrorMessage = std::move(message);
    return e;
}

std::string BackendError::GenerateErrorReport() const {
    std::string report = ApiEndpoint.empty() ? ErrorMessage : ApiEndpoint + ": " + ErrorMessage;
    for (const auto& [field, details] : ErrorDetails) {
        report += "\n" + field + ": ";
        // With endpoint "/Client/ConsumeItem", message "refused" and ItemId holding "a" and "b",
        // the report is "/Client/ConsumeItem: refused", then the line "ItemId: a; b".
        for (size_t i = 0; i < details.size(); ++i) report += (i ? "; " : "") + details[i];
    }
    return report;
}

}  // namespace backend
