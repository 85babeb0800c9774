/*
 * Holds one Service for a client and publishes the outcome of each opening to other threads. The
 * constructor and Acquire open or replace the service, then hand the result to Opened, which sets
 * the service, ready flag, error and notice under one lock. The opening itself runs without that
 * lock, so Error and TakeNotice do not wait for it.
 */
#include "platform/backend/ServiceHost.h"

namespace backend {

std::optional<std::string> ServiceHost::NoticeOf(const Service& service) {
    const auto& aside = service.DamagedFileMovedTo();
    const auto& copy = service.RestoredCopyDay();
    if (!aside && !copy) return std::nullopt;
    std::string text = "The game's saved online data was ";
    text += aside ? "damaged" : "missing";
    if (copy)
        text += " and has been restored to its copy of " + ServiceFiles::DayText(*copy) +
                "; what changed after that copy is lost.";
    else
        text += " and has been reset.";
    if (aside) text += " The damaged file was kept as " + *aside;
    return text;
}

ServiceHost::ServiceHost(ServiceOptions options) : options_(std::move(options)) {
    std::string error;
    std::unique_ptr<Service> service = Service::Open(options_, error);
    Opened(std::move(service), error);
}

ServiceHost::~ServiceHost() { Service::Close(std::move(service_)); }

Service* ServiceHost::Acquire() {
    if (service_ && !service_->Damaged()) return service_.get();
    std::string error;
    if (service_) {
        std::unique_ptr<Service> service;
        {
            std::lock_guard lock(mutex_);
            // Taken out under the lock, so SetClock finds no service here while the replacement
            // runs unlocked.
            service = std::move(service_);
        }
        const bool replaced = Service::ReplaceDamaged(service, error);
        Opened(std::move(service), error);
        // Opened has stored whatever ReplaceDamaged left, even on failure, so the next Acquire
        // tries again.
        return replaced ? service_.get() : nullptr;
    }
    Opened(Service::Open(Options(), error), error);
    return service_.get();
}

void ServiceHost::Opened(std::unique_ptr<Service> service, const std::string& error) {
    std::lock_guard lock(mutex_);
    service_ = std::move(service);
    ready_ = service_ && !service_->Damaged();
    error_ = ready_ ? std::string() : error;
    // An opening with nothing to tell leaves an earlier notice in place until TakeNotice collects
    // it.
    if (ready_)
        if (auto notice = NoticeOf(*service_)) notice_ = std::move(notice);
}

std::string ServiceHost::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::optional<std::string> ServiceHost::TakeNotice() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> notice;
    notice.swap(notice_);
    return notice;
}

ServiceOptions ServiceHost::Options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void ServiceHost::SetClock(std::function<int64_t()> clock) {
    std::lock_guard lock(mutex_);
    // Kept in the options too, so a service opened later starts with the same clock.
    options_.clock = clock;
    if (service_) service_->SetClock(std::move(clock));
}

}  // namespace backend
