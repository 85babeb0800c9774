/*
 * Measures one font at a list of sizes in forward order, in reverse order and with a fresh cache
 * for each size, and expects equal numbers from all three. The test is skipped where no font is
 * found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/GlyphCache.h"
#include "platform/engine/Renderer.h"

namespace engine {
namespace {

struct Metrics {
    int line, ascent;
    std::vector<int> advances;
    bool operator==(const Metrics&) const = default;
};

// One font object serves every size: what a size measures does not depend on the sizes asked
// for before it.
TEST(GlyphCache, EverySizeMeasuresTheSameWhateverWasAskedBefore) {
    const std::string font = Renderer::FindFont();
    if (font.empty()) GTEST_SKIP() << "no font on this system";
    // The sizes go up and down, and 12 and 46 come twice, so a size is also asked for again after
    // others were used.
    const std::vector<int> sizes = {12, 46, 31, 46, 80, 17, 120, 12};
    const uint32_t letters[] = {'W', 'i', 0x6C99 /* 沙 */, 0x5757 /* 块 */, '7'};
    const auto measure = [&](GlyphCache& cache, int size) {
        Metrics m{cache.LineHeight(size), cache.Ascent(size), {}};
        for (const uint32_t c : letters) m.advances.push_back(cache.Advance(c, size));
        return m;
    };
    GlyphCache forward(nullptr, font), backward(nullptr, font);
    ASSERT_TRUE(forward.ok());
    std::vector<Metrics> there, back;
    for (const int size : sizes) there.push_back(measure(forward, size));
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) back.push_back(measure(backward, *it));
    // Reversing the results puts back[i] beside sizes[i] again, ready to compare with there[i].
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(there, back);
    for (size_t i = 0; i < sizes.size(); ++i) {
        // A new cache has no earlier requests, which makes it the reference for both runs.
        GlyphCache alone(nullptr, font);
        EXPECT_EQ(measure(alone, sizes[i]), there[i]) << sizes[i];
    }
}

}  // namespace
}  // namespace engine
