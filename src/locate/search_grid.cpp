#include "locate/search_grid.h"

#include <algorithm>
#include <cstdint>

namespace ecc200 {

namespace {

bool gridExhausted(const SearchGrid& grid) {
    return grid.step == 0 || grid.step < grid.minStep;
}

// Arm lengths of the current level: h positions on each arm, q of them on the
// lower (left) half.
struct ArmShape {
    int64_t h;
    int64_t q;
};

ArmShape armShape(const SearchGrid& grid) {
    const int64_t h = grid.positionsPerCell / 2;
    return {h, h / 2};
}

// Smallest k in [from, last] with coordinate base + dir * k inside [lo, hi]
// (dir is +1 or -1), or -1 when there is none.
int64_t firstIndexInRange(int64_t from, int64_t last, int64_t base, int dir, int64_t lo,
                          int64_t hi) {
    int64_t kLo = 0;
    int64_t kHi = 0;
    if (dir > 0) {
        kLo = lo - base;
        kHi = hi - base;
    } else {
        kLo = base - hi;
        kHi = base - lo;
    }
    const int64_t k = std::max(from, kLo);
    return (k <= std::min(last, kHi)) ? k : -1;
}

// First position index at or after `from` in the cell centred at grid
// coordinates (cx, cy) that lies inside the bounds, or -1. The cell's
// positions run: left half of the horizontal arm, right half, lower half of
// the vertical arm, upper half, centre.
int64_t firstInsideInCell(const SearchGrid& grid, int64_t cx, int64_t cy, int64_t from) {
    const ArmShape arm = armShape(grid);
    const int64_t h = arm.h;
    const int64_t q = arm.q;
    const int64_t last = static_cast<int64_t>(grid.positionsPerCell) - 1;
    const int64_t px = cx + grid.xOffset;  // picture coordinates of the centre
    const int64_t py = cy + grid.yOffset;
    const bool rowInside = py >= grid.yMin && py <= grid.yMax;
    const bool columnInside = px >= grid.xMin && px <= grid.xMax;

    if (rowInside) {
        // Left half: x = px - q + k for k in [0, q - 1].
        int64_t k = firstIndexInRange(from, q - 1, px - q, +1, grid.xMin, grid.xMax);
        if (k >= 0) return k;
        // Right half: x = px + h - k for k in [q, h - 1].
        k = firstIndexInRange(std::max(from, q), h - 1, px + h, -1, grid.xMin, grid.xMax);
        if (k >= 0) return k;
    }
    if (columnInside) {
        // Lower half: y = py - q + (k - h) for k in [h, h + q - 1].
        int64_t k = firstIndexInRange(std::max(from, h), h + q - 1, py - q - h, +1, grid.yMin,
                                      grid.yMax);
        if (k >= 0) return k;
        // Upper half: y = py + h - (k - h) for k in [h + q, last - 1].
        k = firstIndexInRange(std::max(from, h + q), last - 1, py + 2 * h, -1, grid.yMin,
                              grid.yMax);
        if (k >= 0) return k;
        if (rowInside && from <= last) return last;
    }
    return -1;
}

// First cell centre c >= from of the sequence from + i * spacing whose cross,
// spanning [c - q, c + h - q] plus offset, can reach [lo, hi]; -1 when every
// remaining cell up to extent lies beyond hi.
int64_t firstReachingCentre(int64_t from, int64_t spacing, int64_t extent, int64_t offset,
                            const ArmShape& arm, int64_t lo, int64_t hi) {
    int64_t c = from;
    const int64_t lowest = lo - offset - arm.h + arm.q;  // smallest centre that reaches lo
    if (c < lowest) c += (lowest - c + spacing - 1) / spacing * spacing;
    if (c > extent || c - arm.q + offset > hi) return -1;
    return c;
}

// Moves the cursor forward to the first inside position of the current level
// at or after it. Returns false (cursor unchanged) when the level has none.
bool seekInLevel(SearchGrid& grid) {
    const ArmShape arm = armShape(grid);
    const int64_t spacing = static_cast<int64_t>(grid.step) + 1;
    const int64_t extent = grid.extent;
    const int64_t first = grid.firstCentre;

    // The columns of cells are the same in every row: a level whose columns all
    // miss the bounds has no inside position at all.
    if (firstReachingCentre(first, spacing, extent, grid.xOffset, arm, grid.xMin, grid.xMax) < 0)
        return false;

    int64_t cy = grid.cellY;
    int64_t cx = grid.cellX;
    int64_t k = grid.positionIndex;
    while (cy <= extent) {
        const int64_t row =
            firstReachingCentre(cy, spacing, extent, grid.yOffset, arm, grid.yMin, grid.yMax);
        if (row < 0) return false;
        if (row != cy) {
            cy = row;
            cx = first;
            k = 0;
        }
        while (cx <= extent) {
            const int64_t column =
                firstReachingCentre(cx, spacing, extent, grid.xOffset, arm, grid.xMin, grid.xMax);
            if (column < 0) break;
            if (column != cx) {
                cx = column;
                k = 0;
            }
            const int64_t found = firstInsideInCell(grid, cx, cy, k);
            if (found >= 0) {
                grid.cellX = static_cast<int32_t>(cx);
                grid.cellY = static_cast<int32_t>(cy);
                grid.positionIndex = static_cast<int32_t>(found);
                return true;
            }
            cx += spacing;
            k = 0;
        }
        cy += spacing;
        cx = first;
        k = 0;
    }
    return false;
}

}  // namespace

SearchGrid searchGridInit(const PixelImage& picture, int32_t stepLimit) {
    return searchGridInitWithin(stepLimit, imageAttribute(&picture, imgXMinScaled),
                                imageAttribute(&picture, imgXMaxScaled), imageAttribute(&picture, imgYMinScaled),
                                imageAttribute(&picture, imgYMaxScaled));
}

SearchGrid searchGridInitWithin(int32_t stepLimit, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
    SearchGrid grid{};
    grid.xMin = xMin;
    grid.xMax = xMax;
    grid.yMin = yMin;
    grid.yMax = yMax;

    const int64_t d = std::max(static_cast<int64_t>(grid.xMax) - grid.xMin,
                               static_cast<int64_t>(grid.yMax) - grid.yMin);
    int64_t n = 1;
    if (d > 1) {
        do {
            if (n <= stepLimit) grid.minStep = static_cast<int32_t>(n);
            n = 2 * n + 1;
        } while (n < d);
    }
    grid.extent = static_cast<int32_t>(n);
    grid.step = static_cast<int32_t>(n);
    grid.xOffset = static_cast<int32_t>((static_cast<int64_t>(grid.xMax) - n + grid.xMin) / 2);
    grid.yOffset = static_cast<int32_t>((static_cast<int64_t>(grid.yMax) - n + grid.yMin) / 2);
    searchGridResetLevel(grid);
    return grid;
}

void searchGridStartAtLevel(SearchGrid& grid, int32_t step) {
    if (step >= grid.step || step < grid.minStep) return;
    while (grid.step > step) grid.step /= 2;
    searchGridResetLevel(grid);
}

void searchGridResetLevel(SearchGrid& grid) {
    const int64_t s = grid.step;
    grid.positionIndex = 0;
    // Kept in 64 bits until stored: a step of 2^31 - 1 must not overflow.
    grid.spacing = static_cast<int32_t>(static_cast<uint32_t>(s + 1));
    grid.positionsPerCell = static_cast<int32_t>(2 * s - 1);
    grid.firstCentre = static_cast<int32_t>(s / 2);
    grid.cellX = grid.firstCentre;
    grid.cellY = grid.firstCentre;
}

GridPosition searchGridCurrent(const SearchGrid& grid) {
    if (gridExhausted(grid)) return {-1, -1, 2};
    const int64_t k = grid.positionIndex;
    const int64_t last = static_cast<int64_t>(grid.positionsPerCell) - 1;
    const ArmShape arm = armShape(grid);
    int64_t dx = 0;
    int64_t dy = 0;
    if (k == last) {
        // the cell centre
    } else if (k < arm.h) {
        dx = (k < arm.q) ? k - arm.q : arm.h - k;
    } else {
        const int64_t j = k - arm.h;
        dy = (j < arm.q) ? j - arm.q : arm.h - j;
    }
    const int64_t x = grid.cellX + dx + grid.xOffset;
    const int64_t y = grid.cellY + dy + grid.yOffset;
    const bool inside = x >= grid.xMin && x <= grid.xMax && y >= grid.yMin && y <= grid.yMax;
    return {static_cast<int32_t>(x), static_cast<int32_t>(y), inside ? 0 : 1};
}

GridPosition searchGridAdvance(SearchGrid& grid) {
    if (gridExhausted(grid)) return {-1, -1, 2};

    // One step of the plain walk ...
    const int64_t spacing = static_cast<int64_t>(grid.step) + 1;
    grid.positionIndex += 1;
    if (grid.positionIndex >= grid.positionsPerCell) {
        grid.positionIndex = 0;
        const int64_t nextX = static_cast<int64_t>(grid.cellX) + spacing;
        if (nextX <= grid.extent) {
            grid.cellX = static_cast<int32_t>(nextX);
        } else {
            grid.cellX = grid.firstCentre;
            const int64_t nextY = static_cast<int64_t>(grid.cellY) + spacing;
            if (nextY <= grid.extent) {
                grid.cellY = static_cast<int32_t>(nextY);
            } else {
                grid.step /= 2;
                searchGridResetLevel(grid);
            }
        }
    }

    // ... which most often lands inside: then that is the next position ...
    if (!gridExhausted(grid)) {
        const GridPosition pos = searchGridCurrent(grid);
        if (pos.status == 0) return pos;
    }

    // ... else straight to the next inside position, level by level. Skipping
    // rows of cells, cells and arm segments that miss the bounds visits the
    // same positions in the same order as stepping through each of them.
    while (!gridExhausted(grid)) {
        if (seekInLevel(grid)) return searchGridCurrent(grid);
        grid.step /= 2;
        searchGridResetLevel(grid);
    }
    return {-1, -1, 2};
}

}  // namespace ecc200
