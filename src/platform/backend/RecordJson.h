// The backend's records as JSON, in the field names of the records themselves (PlayFab's):
// every request, result and error, for the service's HTTP way in and the client that uses it.
//
// Encoding writes every field; an optional field or map that is empty is left out. Decoding takes
// a JSON object and refuses a required field that is missing or of the wrong type (a number
// where a string belongs, 3.5 or 2^40 where an int32 belongs) with an InvalidParams error
// that names the field ("Statistics[1].Value"). Unknown fields are ignored. Nothing here
// throws: hostile JSON gives an error, never a crash.
//
// A field is required unless the record gives it a default meaning: std::optional fields,
// request lists and maps whose empty value means "all" or "none", and request flags.
// Times are milliseconds since 1970 UTC, as in the records. BackendError uses PlayFab's
// error names: "code" (the HTTP status), "error", "errorCode", "errorMessage",
// "errorDetails"; its ApiEndpoint is not sent, since the caller knows what it called.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/backend/BackendError.h"
#include "platform/backend/Outcome.h"
#include "platform/backend/Records.h"

namespace backend {

// Ordered, so that a player event's body keeps its keys in the order the game gave them.
using Json = nlohmann::ordered_json;

// Defined for every request and result of Records.h and for BackendError.
template <class Record>
Json ToJson(const Record& record);
template <class Record>
Outcome<Record> FromJson(const Json& json);

// The text of a JSON value; text that is not valid UTF-8 is written with replacement
// characters instead of failing.
std::string DumpJson(const Json& json);

}  // namespace backend
