#include "platform/backend/ServicePool.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace backend {

ServicePool::ServicePool(ServiceOptions options, int readers)
    : options_(std::move(options)), readerCount_(std::max(1, readers)) {
    Repair();
}

ServicePool::~ServicePool() {
    readers_.clear();
    Service::Close(std::move(writer_));
}

bool ServicePool::Changes(Operation op) {
    switch (op) {
        case Operation::GetTitleData:
        case Operation::GetTime:
        case Operation::GetUserData:
        case Operation::GetPlayerStatistics:
        case Operation::GetLeaderboard:
        case Operation::GetLeaderboardAroundPlayer:
        case Operation::GetUserInventory:
        case Operation::GetAdPlacements:
            return false;
        default:
            return true;
    }
}

void ServicePool::With(Operation op, const std::function<void(Service*)>& use) {
    if (broken_) Repair();
    if (Changes(op)) {
        std::lock_guard one(writerMutex_);
        std::shared_lock services(services_);
        use(writer_.get());
        if (writer_ && writer_->Damaged()) broken_ = true;
        return;
    }
    std::shared_lock services(services_);
    Service* reader = TakeReader();
    use(reader);
    if (!reader) return;
    if (reader->Damaged()) broken_ = true;
    GiveBack(reader);
}

Service* ServicePool::TakeReader() {
    std::unique_lock lock(freeMutex_);
    readerFree_.wait(lock, [this] { return !free_.empty() || readers_.empty(); });
    if (free_.empty()) return nullptr;
    Service* reader = free_.back();
    free_.pop_back();
    return reader;
}

void ServicePool::GiveBack(Service* reader) {
    {
        std::lock_guard lock(freeMutex_);
        free_.push_back(reader);
    }
    readerFree_.notify_one();
}

void ServicePool::Repair() {
    std::lock_guard one(writerMutex_);
    std::unique_lock services(services_);
    if (!broken_) return;  // another call repaired it first
    for (const auto& reader : readers_)
        if (reader->Damaged() && writer_ && !writer_->Damaged()) writer_->NoteDamageOf(*reader);
    {
        std::lock_guard lock(freeMutex_);
        free_.clear();
    }
    readers_.clear();
    std::string error;
    if (writer_ && writer_->Damaged()) {
        if (Service::ReplaceDamaged(writer_, error))
            engine::Log::Warning("backend: the service's file was damaged and has been replaced");
    } else if (!writer_) {
        writer_ = Service::Open(options_, error);
    }
    const bool writerReady = writer_ && !writer_->Damaged();
    for (int i = 0; writerReady && i < readerCount_; ++i) {
        std::unique_ptr<Service> reader = writer_->OpenReader(error);
        if (!reader) {
            readers_.clear();
            break;
        }
        readers_.push_back(std::move(reader));
    }
    {
        std::lock_guard lock(freeMutex_);
        for (const auto& reader : readers_) free_.push_back(reader.get());
    }
    readerFree_.notify_all();
    broken_ = readers_.empty();
    if (!broken_) writer_->WarmBoards(writer_->Now());
    std::lock_guard lock(errorMutex_);
    error_ = broken_ ? error : std::string();
}

std::string ServicePool::Error() const {
    std::lock_guard lock(errorMutex_);
    return error_;
}

void ServicePool::SetClock(std::function<int64_t()> clock) {
    std::lock_guard one(writerMutex_);
    std::unique_lock services(services_);
    options_.clock = clock;
    if (writer_) writer_->SetClock(clock);
    for (const auto& reader : readers_) reader->SetClock(clock);
}

}  // namespace backend
