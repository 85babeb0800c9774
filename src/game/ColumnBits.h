// One bit per row of a well column (250 rows in four 64-bit words): the sets of cells that
// the sand tick and the clear search work on a whole column at a time.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "game/Config.h"

struct ColumnBits {
    static constexpr int kWords = 4;
    static_assert(Config::height <= kWords * 64);
    std::array<uint64_t, kWords> w{};

    static ColumnBits AllRows() {
        ColumnBits b;
        for (int y = 0; y < Config::height; ++y) b.set(y);
        return b;
    }

    bool test(int y) const { return (w[static_cast<size_t>(y >> 6)] >> (y & 63)) & 1u; }
    void set(int y) { w[static_cast<size_t>(y >> 6)] |= uint64_t{1} << (y & 63); }
    void clear(int y) { w[static_cast<size_t>(y >> 6)] &= ~(uint64_t{1} << (y & 63)); }
    bool any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }

    // Lowest / highest set row; -1 when empty.
    int lowest() const {
        for (int i = 0; i < kWords; ++i)
            if (w[static_cast<size_t>(i)]) return i * 64 + std::countr_zero(w[static_cast<size_t>(i)]);
        return -1;
    }
    int highest() const {
        for (int i = kWords - 1; i >= 0; --i)
            if (w[static_cast<size_t>(i)])
                return i * 64 + 63 - std::countl_zero(w[static_cast<size_t>(i)]);
        return -1;
    }

    // Rows lo..hi (inclusive) set.
    static ColumnBits Range(int lo, int hi) {
        ColumnBits b;
        for (int i = 0; i < kWords; ++i) {
            const int base = i * 64;
            const int a = lo > base ? lo - base : 0;
            const int z = hi < base + 63 ? hi - base : 63;
            if (a > z) continue;
            const uint64_t upTo = z == 63 ? ~uint64_t{0} : (uint64_t{1} << (z + 1)) - 1;
            b.w[static_cast<size_t>(i)] = upTo & ~((uint64_t{1} << a) - 1);
        }
        return b;
    }

    // Every bit moved one row up (row y to y + 1): "the cell below is in the set".
    ColumnBits Up1() const {
        ColumnBits b;
        b.w[0] = w[0] << 1;
        for (size_t i = 1; i < kWords; ++i) b.w[i] = (w[i] << 1) | (w[i - 1] >> 63);
        return b;
    }

    // Every bit moved one row down (row y to y - 1; row 0 drops out).
    ColumnBits Down1() const {
        ColumnBits b;
        for (size_t i = 0; i + 1 < kWords; ++i) b.w[i] = (w[i] >> 1) | (w[i + 1] << 63);
        b.w[kWords - 1] = w[kWords - 1] >> 1;
        return b;
    }
    // Rows lo..hi moved one row down; rows lo - 1 and below and rows above hi stay.
    void ShiftRangeDown(const ColumnBits& range) { *this = AndNot(range) | (*this & range).Down1(); }

    ColumnBits operator&(const ColumnBits& o) const {
        ColumnBits b;
        for (size_t i = 0; i < kWords; ++i) b.w[i] = w[i] & o.w[i];
        return b;
    }
    ColumnBits operator|(const ColumnBits& o) const {
        ColumnBits b;
        for (size_t i = 0; i < kWords; ++i) b.w[i] = w[i] | o.w[i];
        return b;
    }
    ColumnBits operator~() const {
        ColumnBits b;
        for (size_t i = 0; i < kWords; ++i) b.w[i] = ~w[i];
        return b;
    }
    ColumnBits& operator|=(const ColumnBits& o) { return *this = *this | o; }
    ColumnBits& operator&=(const ColumnBits& o) { return *this = *this & o; }
    ColumnBits AndNot(const ColumnBits& o) const { return *this & ~o; }

    // The run of consecutive set rows that contains row y (which must be set): the nearest
    // clear rows below and above it, found a word at a time.
    void RunAround(int y, int& lo, int& hi) const {
        const int home = y >> 6;
        const int bit = y & 63;
        lo = 0;
        for (int i = home; i >= 0; --i) {
            const uint64_t below = i == home ? (uint64_t{1} << bit) - 1 : ~uint64_t{0};
            const uint64_t zeros = ~w[static_cast<size_t>(i)] & below;
            if (zeros) {
                lo = i * 64 + 64 - std::countl_zero(zeros);
                break;
            }
        }
        hi = kWords * 64 - 1;
        for (int i = home; i < kWords; ++i) {
            const uint64_t above = i == home ? (bit == 63 ? 0 : ~uint64_t{0} << (bit + 1)) : ~uint64_t{0};
            const uint64_t zeros = ~w[static_cast<size_t>(i)] & above;
            if (zeros) {
                hi = i * 64 + std::countr_zero(zeros) - 1;
                break;
            }
        }
    }
};
