#include "platform/backend/RankIndex.h"

#include <algorithm>
#include <cassert>
#include <numeric>

namespace backend {

namespace {

constexpr size_t kMaxWidth = 64;  // keys of a leaf, children of an inner node
constexpr size_t kBuildWidth = 48;  // a fresh index leaves room in every node to grow
constexpr size_t kThin = kMaxWidth / 4;  // a node this thin joins a neighbour that has room

}  // namespace

// All leaves are at the same depth: the tree grows and shrinks at the root only.
struct RankIndex::Node {
    // A leaf holds its keys in order. An inner node holds its children, the number of keys
    // under each, and in keys[i] (i > 0) a bound: every key under child i is at least keys[i],
    // every key under child i - 1 below it. keys[0] bounds nothing.
    std::vector<Key> keys;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<size_t> counts;

    bool Leaf() const { return children.empty(); }
    size_t Width() const { return Leaf() ? keys.size() : children.size(); }
    size_t Count() const { return Leaf() ? keys.size() : std::accumulate(counts.begin(), counts.end(), size_t{0}); }
    size_t CountBefore(size_t child) const {
        return std::accumulate(counts.begin(), counts.begin() + static_cast<long>(child), size_t{0});
    }
    // The child whose range holds `key`.
    size_t ChildFor(const Key& key) const {
        return static_cast<size_t>(std::upper_bound(keys.begin() + 1, keys.end(), key) - keys.begin()) - 1;
    }
    void Adopt(std::unique_ptr<Node> child, const Key& bound) {
        keys.push_back(bound);
        counts.push_back(child->Count());
        children.push_back(std::move(child));
    }

    // Inserts `key` below this node; returns the new right half when this node had to split.
    std::unique_ptr<Node> Insert(const Key& key);
    // Removes `key` from below this node; false when it is not there.
    bool Remove(const Key& key);
    std::unique_ptr<Node> Split();
    void JoinAround(size_t child);
};

std::unique_ptr<RankIndex::Node> RankIndex::Node::Insert(const Key& key) {
    if (Leaf()) {
        keys.insert(std::upper_bound(keys.begin(), keys.end(), key), key);
    } else {
        const size_t i = ChildFor(key);
        ++counts[i];
        if (std::unique_ptr<Node> right = children[i]->Insert(key)) {
            const size_t moved = right->Count();
            counts[i] -= moved;
            keys.insert(keys.begin() + static_cast<long>(i) + 1, right->keys[0]);
            counts.insert(counts.begin() + static_cast<long>(i) + 1, moved);
            children.insert(children.begin() + static_cast<long>(i) + 1, std::move(right));
        }
    }
    return Width() > kMaxWidth ? Split() : nullptr;
}

// The upper half moves to a new node; its keys[0] is the bound between the halves.
std::unique_ptr<RankIndex::Node> RankIndex::Node::Split() {
    const long half = static_cast<long>(Width() / 2);
    auto right = std::make_unique<Node>();
    right->keys.assign(keys.begin() + half, keys.end());
    keys.erase(keys.begin() + half, keys.end());
    if (!children.empty()) {
        right->counts.assign(counts.begin() + half, counts.end());
        counts.erase(counts.begin() + half, counts.end());
        right->children.assign(std::make_move_iterator(children.begin() + half),
                               std::make_move_iterator(children.end()));
        children.erase(children.begin() + half, children.end());
    }
    return right;
}

bool RankIndex::Node::Remove(const Key& key) {
    if (Leaf()) {
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        if (it == keys.end() || *it != key) return false;
        keys.erase(it);
        return true;
    }
    const size_t i = ChildFor(key);
    if (!children[i]->Remove(key)) return false;
    --counts[i];
    if (children[i]->Width() < kThin && children.size() > 1) JoinAround(i);
    return true;
}

// A thin child and its neighbour become one node when they fit in one, so that removals
// leave no trail of near-empty nodes.
void RankIndex::Node::JoinAround(size_t child) {
    const size_t left = child + 1 < children.size() ? child : child - 1;
    Node& a = *children[left];
    Node& b = *children[left + 1];
    if (a.Width() + b.Width() > kMaxWidth) return;
    if (!b.Leaf()) b.keys[0] = keys[left + 1];  // the bound between them comes down with b
    a.keys.insert(a.keys.end(), b.keys.begin(), b.keys.end());
    a.counts.insert(a.counts.end(), b.counts.begin(), b.counts.end());
    a.children.insert(a.children.end(), std::make_move_iterator(b.children.begin()),
                      std::make_move_iterator(b.children.end()));
    counts[left] += counts[left + 1];
    const long right = static_cast<long>(left) + 1;
    keys.erase(keys.begin() + right);
    counts.erase(counts.begin() + right);
    children.erase(children.begin() + right);
}

// Built bottom up: full leaves in order, then each level of inner nodes over the one below.
RankIndex::RankIndex(const std::vector<Key>& sortedKeys) : size_(sortedKeys.size()) {
    assert(std::is_sorted(sortedKeys.begin(), sortedKeys.end()));
    std::vector<std::unique_ptr<Node>> level;
    for (size_t i = 0; i < sortedKeys.size(); i += kBuildWidth) {
        auto leaf = std::make_unique<Node>();
        const size_t end = std::min(i + kBuildWidth, sortedKeys.size());
        leaf->keys.assign(sortedKeys.begin() + static_cast<long>(i), sortedKeys.begin() + static_cast<long>(end));
        level.push_back(std::move(leaf));
    }
    while (level.size() > 1) {
        std::vector<std::unique_ptr<Node>> above;
        for (size_t i = 0; i < level.size(); ++i) {
            if (i % kBuildWidth == 0) above.push_back(std::make_unique<Node>());
            const Key first = level[i]->keys[0];  // a built node's keys[0] is its first key
            above.back()->Adopt(std::move(level[i]), first);
        }
        level = std::move(above);
    }
    root_ = level.empty() ? std::make_unique<Node>() : std::move(level[0]);
}

RankIndex::~RankIndex() = default;
RankIndex::RankIndex(RankIndex&&) noexcept = default;
RankIndex& RankIndex::operator=(RankIndex&&) noexcept = default;

int32_t RankIndex::PositionOf(const Key& key) const {
    size_t before = 0;
    const Node* node = root_.get();
    while (!node->Leaf()) {
        const size_t i = node->ChildFor(key);
        before += node->CountBefore(i);
        node = node->children[i].get();
    }
    before += static_cast<size_t>(std::lower_bound(node->keys.begin(), node->keys.end(), key) - node->keys.begin());
    return static_cast<int32_t>(before);
}

std::optional<RankIndex::Key> RankIndex::KeyAt(size_t position) const {
    if (position >= size_) return std::nullopt;
    const Node* node = root_.get();
    while (!node->Leaf()) {
        size_t i = 0;
        while (position >= node->counts[i]) position -= node->counts[i++];
        node = node->children[i].get();
    }
    return node->keys[position];
}

void RankIndex::Insert(const Key& key) {
    ++size_;
    if (std::unique_ptr<Node> right = root_->Insert(key)) {
        auto root = std::make_unique<Node>();
        const Key bound = right->keys[0];
        root->Adopt(std::move(root_), bound);  // the first child's bound is never read
        root->Adopt(std::move(right), bound);
        root_ = std::move(root);
    }
}

void RankIndex::Remove(const Key& key) {
    if (!root_->Remove(key)) return;
    --size_;
    while (!root_->Leaf() && root_->children.size() == 1) root_ = std::move(root_->children[0]);
}

}  // namespace backend
