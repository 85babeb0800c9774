// The rank order of one statistic's values of one version, kept in memory so that a position
// is a binary search (counting the rows ahead in the file would read every one of them).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace backend {

class RankIndex {
public:
    // Rank order: order_key (= -value) first, then the time the value was reached, then the
    // account.
    struct Key {
        int64_t orderKey = 0, updated = 0, account = 0;
        auto operator<=>(const Key&) const = default;
    };

    explicit RankIndex(std::vector<Key> sortedKeys) : keys_(std::move(sortedKeys)) {}
    // Entries ranked before `key`.
    int32_t PositionOf(const Key& key) const;
    size_t size() const { return keys_.size(); }
    void Insert(const Key& key);
    void Remove(const Key& key);

private:
    std::vector<Key> keys_;
};

}  // namespace backend
