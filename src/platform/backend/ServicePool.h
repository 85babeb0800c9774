// The service for a server, answering on many threads at once over one file. Changes run on
// one writer, one at a time; reads run on readers, connections of their own that share the
// writer's sessions and leaderboards, so that reads go on while a change is written (SQLite's
// write-ahead log) and never see part of one. The changes that come in while others are
// written wait, and are then written together, in one transaction with one commit
// (Service::BeginChanges), each still refused or answered alone. Like ServiceHost, it opens the file at once,
// opens it again before a call when that failed for a reason that may pass, and replaces it
// when a call found it damaged; destroying it closes the file cleanly (the day's copy).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/backend/Operation.h"
#include "platform/backend/Service.h"

namespace backend {

class ServicePool {
public:
    ServicePool(ServiceOptions options, int readers);
    ~ServicePool();
    ServicePool(const ServicePool&) = delete;
    ServicePool& operator=(const ServicePool&) = delete;

    // Runs `use` with a service that may answer `op`, or with nullptr when none can be had
    // (Error() says why). Any number of threads may call it at once. False when `use` changed
    // data that could not be kept after all (the commit of its batch failed): the answer it
    // made must not be given.
    bool With(Operation op, const std::function<void(Service*)>& use);
    bool Ready() const { return !broken_; }
    std::string Error() const;
    // The operations that change data, which only the writer answers.
    static bool Changes(Operation op);
    // The services' clock, for tests.
    void SetClock(std::function<int64_t()> clock);

private:
    struct Waiting {
        const std::function<void(Service*)>* use;
        bool done = false, kept = false;
        bool threw = false;  // its answer could not be made: it is not given
    };
    bool Change(const std::function<void(Service*)>& use);
    bool RunBatch(const std::vector<Waiting*>& batch);
    // Opens what is missing and replaces a damaged file, with every call kept out.
    void Repair();
    bool OpenWriter(std::string& error);
    // Copies the write-ahead log into the file as far as no read still needs it (with the
    // writer's turn held).
    void Checkpoint();
    void OpenReaders(std::string& error);
    Service* TakeReader();
    void GiveBack(Service* reader);

    ServiceOptions options_;
    const int readerCount_;
    std::atomic<bool> broken_{true};  // a service is missing or damaged: Repair before a call
    static constexpr int kCheckpointEvery = 100;  // changes; SQLite's own default is about as often
    std::mutex writerMutex_;  // one change at a time, and the checkpoints
    int changesSinceCheckpoint_ = 0;
    std::shared_mutex services_;  // shared by calls; exclusive while the services are replaced
    std::unique_ptr<Service> writer_;
    std::vector<std::unique_ptr<Service>> readers_;
    std::mutex queueMutex_;  // guards waiting_ and batchUnderWay_
    std::condition_variable batchDone_;
    std::vector<Waiting*> waiting_;
    bool batchUnderWay_ = false;
    std::mutex freeMutex_;  // guards free_
    std::condition_variable readerFree_;
    std::vector<Service*> free_;
    mutable std::mutex errorMutex_;
    std::string error_;
};

}  // namespace backend
