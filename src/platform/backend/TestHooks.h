// What tests and the tools can make the client do: fail the next calls of an operation, lose
// their answers, or answer them only after a delay. Thread-safe.
#pragma once

#include <array>
#include <mutex>

#include "platform/backend/Operation.h"

namespace backend {

class TestHooks {
public:
    // The next `count` calls of `op` answer ServiceUnavailable without reaching the service.
    void FailNext(Operation op, int count = 1);
    // The next `count` calls of `op` reach the service, which does them, but their answers
    // are lost on the way back: the client answers ServiceUnavailable, as after a time-out.
    void LoseNextAnswers(Operation op, int count = 1);
    // Every later call of `op` is answered `seconds` after it was made (0: at once).
    void Delay(Operation op, double seconds);
    void Clear();

    // Taken by the client as it sends a call.
    bool TakeFailure(Operation op);
    bool TakeLostAnswer(Operation op);
    double DelayOf(Operation op);

private:
    // Takes one of the calls `counts` holds for `op`; false when none is left.
    bool Take(std::array<int, kOperationCount>& counts, Operation op);
    std::mutex mutex_;
    std::array<int, kOperationCount> failures_{};
    std::array<int, kOperationCount> lostAnswers_{};
    std::array<double, kOperationCount> delays_{};
};

}  // namespace backend
