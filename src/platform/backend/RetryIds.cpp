#include "platform/backend/RetryIds.h"

#include <exception>

#include "platform/backend/RandomId.h"

namespace backend {

RetryIds::Sent RetryIds::For(Operation op, std::string request) {
    std::lock_guard lock(mutex_);
    const auto it = failed_.find(op);
    if (it != failed_.end() && it->second.request == request) return it->second;
    try {
        return {RandomHex(16), std::move(request)};
    } catch (const std::exception&) {
        return {};  // no random source: the call goes without an id, as every call once did
    }
}

void RetryIds::Answered(Operation op, const Sent& sent, bool ok) {
    std::lock_guard lock(mutex_);
    if (!ok) {
        failed_[op] = sent;
        return;
    }
    const auto it = failed_.find(op);
    if (it != failed_.end() && it->second.id == sent.id) failed_.erase(it);
}

}  // namespace backend
