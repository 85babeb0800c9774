// The rank order of one statistic's values of one version, kept in memory so that a position
// costs a walk down a tree rather than a count of the rows ahead in the file.
//
// A B+-tree that counts: leaves hold the keys in order, and every inner node knows how many
// keys lie under each of its children, so a position, the key at a position, an insertion and
// a removal each cost O(log n) however large the board grows.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

    explicit RankIndex(const std::vector<Key>& sortedKeys);
    ~RankIndex();
    RankIndex(RankIndex&&) noexcept;
    RankIndex& operator=(RankIndex&&) noexcept;

    // Entries ranked before `key`.
    int32_t PositionOf(const Key& key) const;
    // The key at a 0-based position; none past the end.
    std::optional<Key> KeyAt(size_t position) const;
    size_t size() const { return size_; }
    void Insert(const Key& key);
    // Removes `key` if it is held.
    void Remove(const Key& key);

private:
    struct Node;
    std::unique_ptr<Node> root_;
    size_t size_ = 0;
};

}  // namespace backend
