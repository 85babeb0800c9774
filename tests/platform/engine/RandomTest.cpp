/*
 * Checks Random for repeatability and for the limits of its ranges. Every generator gets a fixed
 * seed, so the statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace engine {
namespace {

// Mixes the three kinds of draw, so two generators agree only if each kind uses up the random
// stream in the same way.
std::vector<float> Draws(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(r.Range(0, 1000)));
        out.push_back(r.Range(-5.0f, 5.0f));
        out.push_back(r.InsideUnitSphere().x);
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(12345), b(12345), c(54321);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    // Seeding again must drop all progress, so the sequence restarts from its first value.
    a.Seed(12345);
    EXPECT_EQ(Draws(a), first);
}

TEST(Random, WholeNumbersStayInTheHalfOpenRange) {
    struct Case {
        int min, maxExclusive;
        std::set<int> all;  // every value the range may give
    };
    const Case cases[] = {
        {-3, 4, {-3, -2, -1, 0, 1, 2, 3}},
        {5, 6, {5}},
        {7, 7, {7}},  // empty range: min
        {9, 2, {9}},
    };
    Random r(3);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.Range(c.min, c.maxExclusive));
        // Set equality checks both directions: nothing outside the range appears, and with 2000
        // draws over at most seven values none is missed.
        EXPECT_EQ(seen, c.all) << c.min << ".." << c.maxExclusive;
    }
}

TEST(Random, FloatsStayInTheirRange) {
    Random r(4);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.Range(-0.5f, 0.25f);
        ASSERT_GE(v, -0.5f);
        ASSERT_LE(v, 0.25f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random r(5);
    int outer = 0;
    for (int i = 0; i < 10000; ++i) {
        const float len = r.InsideUnitSphere().Length();
        // The small allowance is for rounding in the length of a point on the surface.
        ASSERT_LE(len, 1.0f + 1e-6f);
        if (len > 0.9f) ++outer;
    }
    // Uniform in volume: about 27 % of the points lie beyond radius 0.9.
    EXPECT_GT(outer, 2200);
    // The share beyond 0.9 is 1 - 0.9^3 = 0.271, or about 2710 of 10000. Picking the radius evenly
    // would give about 1000 and fail.
    EXPECT_LT(outer, 3200);
}

}  // namespace
}  // namespace engine
