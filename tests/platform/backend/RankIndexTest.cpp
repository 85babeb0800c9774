#include "platform/backend/RankIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace backendtest {
namespace {

using Key = backend::RankIndex::Key;

// The index against a sorted vector holding the same keys: every position, every key at a
// position, and the places of keys it does not hold.
void ExpectSame(const backend::RankIndex& index, const std::vector<Key>& model, std::mt19937& rng) {
    ASSERT_EQ(index.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(index.PositionOf(model[i]), static_cast<int32_t>(i));
        ASSERT_EQ(index.KeyAt(i), model[i]);
    }
    EXPECT_EQ(index.KeyAt(model.size()), std::nullopt);
    std::uniform_int_distribution<int64_t> any(-1000, 1000);
    for (int i = 0; i < 50; ++i) {
        const Key absent{any(rng), any(rng), -1};
        EXPECT_EQ(index.PositionOf(absent), std::lower_bound(model.begin(), model.end(), absent) - model.begin());
    }
}

TEST(RankIndex, KeepsTheOrderOfEverythingInsertedAndRemoved) {
    struct Case {
        size_t built;  // keys the index starts with
        int changes;
        int insertPercent;  // of the changes; the rest remove a held key or one that is not held
    } cases[] = {{0, 3000, 70}, {1, 200, 50}, {48, 500, 50}, {49, 500, 30}, {5000, 6000, 50}, {5000, 8000, 20}};
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        SCOPED_TRACE("built with " + std::to_string(c.built) + " keys");
        std::uniform_int_distribution<int64_t> value(-400, 0);  // many equal values: ties by time
        int64_t account = 0;
        std::vector<Key> model;
        for (size_t i = 0; i < c.built; ++i) model.push_back({value(rng), value(rng), ++account});
        std::sort(model.begin(), model.end());
        backend::RankIndex index(model);
        ExpectSame(index, model, rng);
        for (int i = 0; i < c.changes; ++i) {
            if (static_cast<int>(rng() % 100) < c.insertPercent || model.empty()) {
                const Key key{value(rng), value(rng), ++account};
                index.Insert(key);
                model.insert(std::lower_bound(model.begin(), model.end(), key), key);
            } else if (rng() % 10 == 0) {
                index.Remove({value(rng), value(rng), -1});  // not held: nothing changes
            } else {
                const size_t at = rng() % model.size();
                index.Remove(model[at]);
                model.erase(model.begin() + static_cast<long>(at));
            }
            if (i % 250 == 0) ExpectSame(index, model, rng);
        }
        ExpectSame(index, model, rng);
        // Emptied and filled again, the index still grows and shrinks at its root.
        while (!model.empty()) {
            index.Remove(model.back());
            model.pop_back();
        }
        ExpectSame(index, model, rng);
        for (int i = 0; i < 300; ++i) {
            const Key key{value(rng), 0, ++account};
            index.Insert(key);
            model.insert(std::lower_bound(model.begin(), model.end(), key), key);
        }
        ExpectSame(index, model, rng);
    }
}

}  // namespace
}  // namespace backendtest
