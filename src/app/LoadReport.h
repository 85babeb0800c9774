// What a load test measured: every request's time by operation, the requests that failed
// (those a player may meet while the server restarts apart from the rest), and the checks
// that failed at the end. One per player while it plays, merged for the report.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/Operation.h"

class LoadReport {
public:
    void Answered(backend::Operation op, double ms);
    // `expected`: a failure of a server that is being restarted, which the player goes past.
    void Failed(backend::Operation op, bool expected, const std::string& why);
    void CheckFailed(std::string what);
    void Merge(const LoadReport& other);

    int64_t Requests() const;
    int64_t Errors() const;  // failures that were not expected
    int64_t ExpectedFailures() const;
    const std::vector<std::string>& CheckFailures() const { return checkFailures_; }
    // The table of operations: count, p50 and p99 in ms, errors; then the first errors.
    void PrintOperations(std::FILE* out) const;

private:
    struct PerOperation {
        std::vector<float> ms;  // answered requests
        int64_t errors = 0, expected = 0;
    };
    std::array<PerOperation, backend::kOperationCount> operations_;
    std::vector<std::string> firstErrors_;  // a few, for the report
    std::vector<std::string> checkFailures_;
};
