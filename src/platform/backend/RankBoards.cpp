/*
 * Keeps rank indexes that all belong to one revision, under one mutex. Find fills the cache
 * through the caller's build function, Apply carries the held indexes over to the next revision,
 * and Forget empties it so that later reads build again.
 */
#include "platform/backend/RankBoards.h"

namespace backend {

std::shared_ptr<const RankIndex> RankBoards::Find(int64_t stat, int64_t version, const std::string& revision,
                                                  const Build& build) {
    std::lock_guard lock(mutex_);
    if (revision != revision_) {
        indexes_.clear();
        revision_ = revision;
    }
    auto it = indexes_.find({stat, version});
    if (it != indexes_.end()) return it->second;
    // Building version 7 drops 5 and 6 of this statistic but keeps 8.
    std::erase_if(indexes_, [&](const auto& entry) { return entry.first.first == stat && entry.first.second < version; });
    // The build runs under the lock, so threads wanting the same index wait instead of building it
    // twice.
    return indexes_.emplace(std::make_pair(stat, version), std::make_shared<RankIndex>(build())).first->second;
}

void RankBoards::Apply(const std::string& from, const std::string& to, const std::vector<Change>& changes) {
    std::lock_guard lock(mutex_);
    if (from != revision_) {
        indexes_.clear();
        revision_ = to;
        return;
    }
    revision_ = to;
    try {
        for (const Change& change : changes) {
            auto it = indexes_.find({change.stat, change.version});
            if (it == indexes_.end()) continue;
            if (change.insert) it->second->Insert(change.key);
            else it->second->Remove(change.key);
        }
    } catch (...) {
        indexes_.clear();  // out of memory: an index left half changed is never used
        throw;
    }
}

void RankBoards::Forget() {
    std::lock_guard lock(mutex_);
    indexes_.clear();
    revision_.clear();
}

}  // namespace backend
