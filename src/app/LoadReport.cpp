/*
 * Collects answer times and failures per operation and turns them into totals and a printed table.
 * Answered and Failed file each attempt under its operation, Merge joins the raw data of several
 * reports, and percentiles are worked out only when printing, so they cover all merged times.
 * Failed checks are kept in a list of their own and do not enter the error counts.
 */
#include "app/LoadReport.h"

#include <algorithm>

namespace {

constexpr size_t kErrorsShown = 10;

// The value below which `share` of the sorted values lie (nearest rank).
float Percentile(const std::vector<float>& sorted, double share) {
    if (sorted.empty()) return 0;
    // With 5 values a share of 0.50 gives 2.5, cut to index 2, the middle one; the cap below keeps
    // a share of 1 inside the list.
    const auto rank = static_cast<size_t>(share * static_cast<double>(sorted.size()));
    return sorted[std::min(rank, sorted.size() - 1)];
}

}  // namespace

void LoadReport::Answered(backend::Operation op, double ms) {
    operations_[static_cast<size_t>(op)].ms.push_back(static_cast<float>(ms));
}

void LoadReport::Failed(backend::Operation op, bool expected, const std::string& why) {
    PerOperation& o = operations_[static_cast<size_t>(op)];
    ++(expected ? o.expected : o.errors);
    // Expected failures are counted but take none of the few places for error texts.
    if (!expected && firstErrors_.size() < kErrorsShown)
        firstErrors_.push_back(std::string(backend::OperationName(op)) + ": " + why);
}

void LoadReport::CheckFailed(std::string what) { checkFailures_.push_back(std::move(what)); }

void LoadReport::Merge(const LoadReport& other) {
    for (size_t i = 0; i < operations_.size(); ++i) {
        PerOperation& mine = operations_[i];
        const PerOperation& theirs = other.operations_[i];
        mine.ms.insert(mine.ms.end(), theirs.ms.begin(), theirs.ms.end());
        mine.errors += theirs.errors;
        mine.expected += theirs.expected;
    }
    // Only free places are filled, so reports merged earlier win.
    for (const std::string& e : other.firstErrors_)
        if (firstErrors_.size() < kErrorsShown) firstErrors_.push_back(e);
    checkFailures_.insert(checkFailures_.end(), other.checkFailures_.begin(), other.checkFailures_.end());
}

int64_t LoadReport::Requests() const {
    int64_t n = 0;
    // This counts attempts: a request that failed twice and was then answered adds three.
    for (const PerOperation& o : operations_) n += static_cast<int64_t>(o.ms.size()) + o.errors + o.expected;
    return n;
}

int64_t LoadReport::Errors() const {
    int64_t n = 0;
    for (const PerOperation& o : operations_) n += o.errors;
    return n;
}

int64_t LoadReport::ExpectedFailures() const {
    int64_t n = 0;
    for (const PerOperation& o : operations_) n += o.expected;
    return n;
}

void LoadReport::PrintOperations(std::FILE* out) const {
    std::fprintf(out, "%-28s %9s %9s %9s %8s %8s\n", "operation", "answered", "p50 ms", "p99 ms", "errors", "outages");
    for (int i = 0; i < backend::kOperationCount; ++i) {
        // A copy is sorted, because the report itself is const here.
        PerOperation o = operations_[static_cast<size_t>(i)];
        if (o.ms.empty() && o.errors == 0 && o.expected == 0) continue;
        std::sort(o.ms.begin(), o.ms.end());
        std::fprintf(out, "%-28s %9zu %9.2f %9.2f %8lld %8lld\n", backend::OperationName(static_cast<backend::Operation>(i)),
                     o.ms.size(), static_cast<double>(Percentile(o.ms, 0.50)), static_cast<double>(Percentile(o.ms, 0.99)),
                     static_cast<long long>(o.errors), static_cast<long long>(o.expected));
    }
    for (const std::string& e : firstErrors_) std::fprintf(out, "error: %s\n", e.c_str());
}
