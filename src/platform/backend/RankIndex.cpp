/*
 * Keeps a sorted vector of keys and finds places in it by binary search.
 */
#include "platform/backend/RankIndex.h"

#include <algorithm>

namespace backend {

int32_t RankIndex::PositionOf(const Key& key) const {
    return static_cast<int32_t>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
}

void RankIndex::Insert(const Key& key) { keys_.insert(std::lower_bound(keys_.begin(), keys_.end(), key), key); }

// Removes one exact match; a key that differs in any field leaves the index unchanged.
void RankIndex::Remove(const Key& key) {
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it != keys_.end() && *it == key) keys_.erase(it);
}

}  // namespace backend
