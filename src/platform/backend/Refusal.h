// Thrown inside the service when a request is refused; the service's edge turns it into the
// operation's error result. Never leaves the backend layer.
#pragma once

#include <exception>

#include "platform/backend/BackendError.h"

namespace backend {

struct Refusal : std::exception {
    BackendError error;
    Refusal(ErrorCode code, std::string message) : error(BackendError::Make(code, std::move(message))) {}
    Refusal& Detail(const std::string& field, std::string text) {
        error.ErrorDetails[field].push_back(std::move(text));
        return *this;
    }
    const char* what() const noexcept override { return error.ErrorMessage.c_str(); }
};

}  // namespace backend
