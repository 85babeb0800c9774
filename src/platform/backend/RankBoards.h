// The rank indexes of a service's leaderboards, one per statistic and version, shared by every
// connection of the service. Each index holds the file as of one statistics revision (a
// random stamp that every change of a statistic writes into the meta table): an index of
// another revision is stale, since another program (or a change that was rolled back) has
// written since, and is built again from the file.
//
// Find may run on several threads at once. Apply changes indexes in place: no thread may be
// using an index while it runs (the service lets changes become visible one at a time, with
// no read under way).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/RankIndex.h"

namespace backend {

class RankBoards {
public:
    struct Change {
        int64_t stat = 0, version = 0;
        RankIndex::Key key;
        bool insert = false;  // else a removal
    };
    using Build = std::function<std::vector<RankIndex::Key>()>;

    // The index of (stat, version) at the file's revision `revision`; made by `build` (the
    // keys in rank order) when missing or of another revision. Building a version drops the
    // older versions of the same statistic: no day's read asks for an earlier day.
    std::shared_ptr<const RankIndex> Find(int64_t stat, int64_t version, const std::string& revision,
                                          const Build& build);
    // A committed change that took the file from revision `from` to `to`: applied to the
    // indexes when they held `from`, or else every index is dropped.
    void Apply(const std::string& from, const std::string& to, const std::vector<Change>& changes);
    void Forget();

private:
    std::mutex mutex_;  // guards the map and the revision; an index is changed only by Apply
    std::map<std::pair<int64_t, int64_t>, std::shared_ptr<RankIndex>> indexes_;  // by (statistic, version)
    std::string revision_;
};

}  // namespace backend
