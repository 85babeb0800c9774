// The client's embedded service. It is opened at once, and opened again before a call when
// the last opening failed for a reason that may pass (a full disk, a lock, a read-only
// folder), or replaced when it found its file damaged. A clean close takes the day's copy.
// Acquire runs on the client's worker only; the rest on the thread that owns the client.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/backend/Service.h"

namespace backend {

class ServiceHost {
public:
    explicit ServiceHost(ServiceOptions options);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // The service to answer a call with, or nullptr when none can be had (Error() says why).
    Service* Acquire();
    bool Ready() const { return ready_; }
    std::string Error() const;
    // Once: what to tell the player when a damaged or missing file was replaced.
    std::optional<std::string> TakeNotice();
    // The service's clock, for tests (set it before calls are under way).
    void SetClock(std::function<int64_t()> clock);
    // What to tell the player when `service` found its file damaged or missing at opening and
    // replaced it; none when it did not.
    static std::optional<std::string> NoticeOf(const Service& service);

private:
    void Opened(std::unique_ptr<Service> service, const std::string& error);
    ServiceOptions Options() const;

    ServiceOptions options_;
    std::unique_ptr<Service> service_;
    std::atomic<bool> ready_{false};
    mutable std::mutex mutex_;  // guards options_, error_, notice_ and the setting of service_
    std::string error_;
    std::optional<std::string> notice_;
};

}  // namespace backend
