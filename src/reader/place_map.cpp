#include "reader/place_map.h"

#include <algorithm>
#include <cmath>

#include "locate/scan_context.h"

namespace ecc200 {

PlaceStage placeStageOf(int32_t regionStatus) {
    switch (regionStatus) {
        case regionNoFirstEdge:
        case regionAlreadyTraced:
        case regionFirstSideRejected: return placeEdge;
        case regionNoSecondEdge:
        case regionSecondSideRejected: return placeFirstSide;
        case regionNoRightEdge: return placeSecondSide;
        case regionNoTopEdge: return placeRightEdge;
        case regionNoSize: return placeOutline;
        case regionFound: return placeCandidate;
        default: return placeNothing;
    }
}

// Rounds up so that a partial cell at the right or bottom still counts: width 17 gives (17 + 7) /
// 8 = 3 columns. At least one cell exists, which the clamping in cellOf relies on.
PlaceMap::PlaceMap(int32_t width, int32_t height)
    : columns_(std::max<int32_t>(1, (width + kCellSize - 1) / kCellSize)),
      rows_(std::max<int32_t>(1, (height + kCellSize - 1) / kCellSize)),
      stages_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)),
      edgeSeeds_(stages_.size()) {}

void PlaceMap::note(int32_t x, int32_t y, PlaceStage stage) {
    if (stage == placeNothing || x < 0 || y < 0) return;
    const int32_t column = x / kCellSize;
    const int32_t row = y / kCellSize;
    if (column >= columns_ || row >= rows_) return;
    const size_t index = static_cast<size_t>(row) * columns_ + column;
    std::atomic<uint8_t>& furthest = stages_[index];
    uint8_t seen = furthest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this stage is stored or another thread
    // has stored one at least as far; a cell's stage never drops.
    while (seen < stage && !furthest.compare_exchange_weak(seen, stage, std::memory_order_relaxed)) {
    }
    edgeSeeds_[index].fetch_add(1, std::memory_order_relaxed);
}

void PlaceMap::cellOf(const Vec2& point, int32_t& column, int32_t& row) const {
    // NaN coordinates land in cell 0 through the comparisons.
    const auto clamped = [](double v, int32_t count) {
        const double c = std::floor(v / kCellSize);
        // The range is compared before the cast, because converting a double too large for int32_t
        // is undefined.
        return c >= count - 1 ? count - 1 : c > 0 ? static_cast<int32_t>(c) : 0;
    };
    column = clamped(point.x, columns_);
    row = clamped(point.y, rows_);
}

int32_t PlaceMap::cellIndex(const Vec2& point) const {
    int32_t column = 0;
    int32_t row = 0;
    cellOf(point, column, row);
    return row * columns_ + column;
}

Vec2 PlaceMap::cellCentre(int32_t index) const {
    // With 4 columns, index 5 is column 1, row 1, whose centre is (12, 12).
    return Vec2{(index % columns_ + 0.5) * kCellSize, (index / columns_ + 0.5) * kCellSize};
}

bool PlaceMap::reachedNear(const Vec2& point, PlaceStage stage) const {
    int32_t column = 0;
    int32_t row = 0;
    cellOf(point, column, row);
    for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r)
        for (int32_t c = std::max(0, column - 1); c <= std::min(columns_ - 1, column + 1); ++c)
            if (stages_[static_cast<size_t>(r) * columns_ + c].load(std::memory_order_relaxed) >= stage) return true;
    return false;
}

double PlaceMap::edgeShareNear(const Vec2& point) const {
    int32_t column = 0;
    int32_t row = 0;
    cellOf(point, column, row);
    int64_t edges = 0;
    int32_t cells = 0;
    for (int32_t r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r)
        for (int32_t c = std::max(0, column - 1); c <= std::min(columns_ - 1, column + 1); ++c) {
            edges += edgeSeeds_[static_cast<size_t>(r) * columns_ + c].load(std::memory_order_relaxed);
            ++cells;
        }
    // Divides by the pixels of the cells visited: 9 inside the grid, 4 at a corner. 144 edge seeds
    // around an inner cell give 144 / 576 = 0.25.
    return static_cast<double>(edges) / (cells * kCellSize * kCellSize);
}

}  // namespace ecc200
