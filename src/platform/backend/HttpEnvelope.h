// The answer of the service's HTTP way in, as PlayFab frames it:
//   {"code":200,"status":"OK","data":{...the result...}}
//   {"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1001,
//    "errorMessage":"...","errorDetails":{...}}
// with the HTTP status equal to "code" (docs/http-protocol.md).
#pragma once

#include <string>

#include "platform/backend/BackendError.h"
#include "platform/backend/Outcome.h"
#include "platform/backend/RecordJson.h"

namespace backend {

class HttpEnvelope {
public:
    static std::string Success(const Json& data);
    static std::string Failure(const BackendError& error);
    // The answer as the client reads it: the data, or the service's error. An answer that
    // is not one of the two (a proxy's page, a cut-off body) is an error that says so.
    static Outcome<Json> Read(int httpStatus, const std::string& body);
    // "OK", "BadRequest", "Unauthorized", ...
    static const char* StatusName(int httpStatus);
};

}  // namespace backend
