// What a backend operation gives back: its result, or the error that refused it.
#pragma once

#include <optional>

#include "platform/backend/BackendError.h"

namespace backend {

template <class T>
struct Outcome {
    std::optional<T> result;
    std::optional<BackendError> error;
    bool ok() const { return result.has_value(); }
};

}  // namespace backend
