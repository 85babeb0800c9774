/*
 * Runs a flood fill over column bit sets with an explicit stack: a popped column widens its
 * pending rows to whole runs, and matching rows beside them become pending in the neighbours.
 */
#include "game/ClearSearch.h"

void ClearSearch::Begin() { visited_.fill({}); }

bool ClearSearch::ReachesRightWall(const SandGrid& grid, int32_t y) {
    const int color = grid.kind(0, y) & SandGrid::kColorBits;
    int depth = 0;
    pending_[0] = {};
    pending_[0].set(y);
    queued_[0] = true;
    stack_[static_cast<size_t>(depth++)] = 0;
    bool reached = false;
    while (depth > 0) {
        const int32_t x = stack_[static_cast<size_t>(--depth)];
        const auto col = static_cast<size_t>(x);
        queued_[col] = false;
        const ColumnBits& mask = grid.colored(color, x);
        // Drops rows visited since they were queued. A start cell visited by an earlier search
        // leaves no seeds, so the result is then false.
        ColumnBits seeds = pending_[col].AndNot(visited_[col]);
        pending_[col] = {};
        // Each seed brings in the whole run of its colour around it.
        ColumnBits added;
        while (seeds.any()) {
            int lo, hi;
            mask.RunAround(seeds.lowest(), lo, hi);
            const ColumnBits run = ColumnBits::Range(lo, hi);
            added |= run;
            seeds = seeds.AndNot(run);
        }
        if (!added.any()) continue;
        visited_[col] |= added;
        if (x == SandGrid::width - 1) reached = true;
        if (reached) continue;  // drain the stack so that the queue flags are clean
        for (const int32_t nx : {x - 1, x + 1}) {
            if (nx < 0 || nx >= SandGrid::width) continue;
            // If rows 3..6 were added and the neighbour has the colour in 5..9, only 5..6 are
            // queued; its own turn widens them to 5..9.
            const ColumnBits next = (added & grid.colored(color, nx)).AndNot(visited_[static_cast<size_t>(nx)]);
            if (!next.any()) continue;
            pending_[static_cast<size_t>(nx)] |= next;
            // Keeps a column on the stack at most once, so width entries are enough.
            if (!queued_[static_cast<size_t>(nx)]) {
                queued_[static_cast<size_t>(nx)] = true;
                stack_[static_cast<size_t>(depth++)] = nx;
            }
        }
    }
    return reached;
}
