/*
 * Limits new accounts per address by counting table rows over a sliding minute. Check just reads
 * and Record writes, so Check comes before an account is made and Record goes with its making.
 */
#include "platform/backend/Signups.h"

#include "platform/backend/Refusal.h"

namespace backend {

namespace {

constexpr int64_t kMinuteMs = 60'000;

}  // namespace

void Signups::Check(const std::string& address, int64_t now) {
    Statement& q = db_.Prepare("SELECT COUNT(*) FROM signups WHERE address = ? AND created_ms > ?")
                       .BindAll(address, now - kMinuteMs);
    const int64_t made = q.Step() ? q.Int(0) : 0;
    q.Reset();
    if (made >= kPerAddressPerMinute)
        throw Refusal(ErrorCode::LimitExceeded, "too many new accounts from one address; try again in a minute");
}

void Signups::Record(const std::string& address, int64_t now) {
    // Complements the test in Check: at now = 100000 the cutoff is 40000, and a row from 40000 is
    // neither counted nor kept.
    db_.Prepare("DELETE FROM signups WHERE created_ms <= ?").BindAll(now - kMinuteMs).Run();
    db_.Prepare("INSERT INTO signups(address, created_ms) VALUES(?, ?)").BindAll(address, now).Run();
}

}  // namespace backend
