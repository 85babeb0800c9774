// The wall-to-wall search of the clear check, a whole column at a time: from a grain of the
// left wall it spreads through runs of one colour, column to column, until it reaches the
// right wall or runs out. It finds exactly the regions a grain-by-grain search finds.
#pragma once

#include <array>
#include <cstdint>

#include "game/ColumnBits.h"
#include "game/SandGrid.h"

class ClearSearch {
public:
    // Forgets what earlier searches visited (start of a clear check).
    void Begin();
    bool Visited(int32_t x, int32_t y) const { return visited_[static_cast<size_t>(x)].test(y); }
    // Spreads from the grain at (0, y) through its one-colour region; true when the region
    // reaches the last column. Cells it visits stay visited until the next Begin.
    bool ReachesRightWall(const SandGrid& grid, int32_t y);

private:
    std::array<ColumnBits, SandGrid::width> visited_{};
    std::array<ColumnBits, SandGrid::width> pending_{};
    std::array<bool, SandGrid::width> queued_{};
    std::array<int32_t, SandGrid::width> stack_{};
};
