// A failed backend call: which call, a numeric code with its name, the service's message and
// per-field details. GenerateErrorReport() is the one text the game logs and shows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace backend {

enum class ErrorCode {
    InvalidParams = 1001,
    NotAuthenticated = 1002,
    InvalidTitleId = 1003,
    AccountNotFound = 1004,
    NameNotAllowed = 1005,
    StatisticNotFound = 1006,
    ItemNotFound = 1007,
    NoRemainingUses = 1008,
    ContainerNotFound = 1009,
    ItemNotInCatalog = 1010,
    PlacementNotFound = 1011,
    AdActivityRefused = 1012,
    ServiceUnavailable = 1013,
    InternalError = 1014,
    StatisticNotWritable = 1020,  // the statistic is the service's own
    LimitExceeded = 1021,         // a quota or a reward's cap is used up for now
};

const char* ErrorName(ErrorCode code);

struct BackendError {
    int HttpCode = 400;
    ErrorCode Error = ErrorCode::InternalError;
    std::string ErrorName;
    std::string ErrorMessage;
    std::string ApiEndpoint;  // "/Client/ConsumeItem"
    std::map<std::string, std::vector<std::string>> ErrorDetails;

    static BackendError Make(ErrorCode code, std::string message);
    // "<endpoint>: <message>", then one line "<field>: <detail>; <detail>" per detail.
    std::string GenerateErrorReport() const;
};

}  // namespace backend
