#include "platform/backend/ServicePool.h"

#include <algorithm>

#include "platform/backend/ServiceHost.h"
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

bool ServicePool::With(Operation op, const std::function<void(Service*)>& use) {
    if (broken_) Repair();
    if (Changes(op)) return Change(use);
    std::shared_lock services(services_);
    // The reader goes back to the others however `use` ends.
    const auto giveBack = [this](Service* reader) {
        if (reader->Damaged()) broken_ = true;
        GiveBack(reader);
    };
    const std::unique_ptr<Service, decltype(giveBack)> reader(TakeReader(), giveBack);
    use(reader.get());
    return true;
}

// A change waits with those that came in meanwhile; the thread that finds no batch under
// way writes every waiting change, its own among them or not, then each learns its fate.
bool ServicePool::Change(const std::function<void(Service*)>& use) {
    Waiting mine{&use};
    std::unique_lock lock(queueMutex_);
    waiting_.push_back(&mine);
    while (!mine.done) {
        if (batchUnderWay_) {
            batchDone_.wait(lock);
            continue;
        }
        batchUnderWay_ = true;
        std::vector<Waiting*> batch;
        batch.swap(waiting_);
        lock.unlock();
        const bool kept = RunBatch(batch);
        lock.lock();
        for (Waiting* w : batch) {
            w->kept = kept && !w->threw;
            w->done = true;
        }
        batchUnderWay_ = false;
        batchDone_.notify_all();
    }
    return mine.kept;
}

// Several changes go into one transaction; a single one commits on its own, as it would
// without a server.
bool ServicePool::RunBatch(const std::vector<Waiting*>& batch) {
    std::lock_guard one(writerMutex_);
    std::shared_lock services(services_);
    Service* writer = writer_.get();
    const bool together = writer && batch.size() > 1 && writer->BeginChanges();
    for (Waiting* w : batch) {
        try {
            (*w->use)(writer);
        } catch (const std::exception& e) {  // out of memory making an answer: the others go on
            w->threw = true;
            engine::Log::Error(std::string("backend: a change was not answered: ") + e.what());
        }
    }
    std::string error;
    const bool kept = !together || writer->CommitChanges(error);
    if (!kept) engine::Log::Error("backend: " + std::to_string(batch.size()) + " changes were not kept: " + error);
    if (writer && writer->Damaged()) broken_ = true;
    changesSinceCheckpoint_ += static_cast<int>(batch.size());
    if (changesSinceCheckpoint_ >= kCheckpointEvery) Checkpoint();
    return kept;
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
    if (OpenWriter(error)) OpenReaders(error);
    broken_ = readers_.empty();
    if (!broken_) writer_->WarmBoards(writer_->Now());
    std::lock_guard lock(errorMutex_);
    error_ = broken_ ? error : std::string();
}

bool ServicePool::OpenWriter(std::string& error) {
    if (writer_ && !writer_->Damaged()) return true;
    if (writer_) {
        if (!Service::ReplaceDamaged(writer_, error)) return false;
    } else {
        writer_ = Service::Open(options_, error);
        if (!writer_) return false;
    }
    if (std::optional<std::string> notice = ServiceHost::NoticeOf(*writer_)) engine::Log::Warning("backend: " + *notice);
    // The log is copied into the file between changes (Checkpoint), not inside a commit,
    // where every read waits for the copy. The writer reads the file mapped: its cache,
    // unlike a reader's, lasts from one change to the next, and a mapped page costs no
    // system call.
    try {
        writer_->database().Exec("PRAGMA wal_autocheckpoint = 0");
        writer_->database().Exec("PRAGMA mmap_size = 1073741824");
    } catch (const DatabaseError& e) {
        engine::Log::Warning(std::string("backend: the writer's settings were not taken: ") + e.what());
    }
    return true;
}

void ServicePool::Checkpoint() {
    changesSinceCheckpoint_ = 0;
    if (!writer_ || writer_->Damaged()) return;
    try {
        writer_->database().Exec("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const DatabaseError& e) {
        engine::Log::Warning(std::string("backend: the log was not copied into the file: ") + e.what());
    }
}

void ServicePool::OpenReaders(std::string& error) {
    for (int i = 0; i < readerCount_; ++i) {
        std::unique_ptr<Service> reader = writer_->OpenReader(error);
        if (!reader) {
            readers_.clear();
            return;
        }
        readers_.push_back(std::move(reader));
    }
    {
        std::lock_guard lock(freeMutex_);
        for (const auto& reader : readers_) free_.push_back(reader.get());
    }
    readerFree_.notify_all();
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
