// Where the exact pass's attempts got how far: a grid of 8-pixel cells over
// the source, each holding the furthest stage an attempt from a seed in it
// reached and how many of its seeds lay on an edge. The strategies seed only
// near places that got far enough, and (where asked) near texture: the data
// modules of a symbol put an edge at many pixels, the inside of a solid shape
// or a blank ground at none.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "geometry/vec2.h"
#include "locate/symbol_region.h"

namespace ecc200 {

// How far an attempt got, in the order of the region search's stages.
enum PlaceStage : uint8_t {
    placeNothing = 0,     // no edge at the seed, or outside the picture
    placeEdge = 1,        // an edge, but no first side
    placeFirstSide = 2,   // the first side, not the second
    placeSecondSide = 3,  // both solid sides, not the right edge
    placeRightEdge = 4,   // the right edge, not the top edge
    placeOutline = 5,     // all four sides, no size
    placeCandidate = 6,   // a candidate with its size
};

PlaceStage placeStageOf(int32_t regionStatus);

class PlaceMap {
public:
    static constexpr int32_t kCellSize = 8;

    // Cells for a picture of width x height. May throw std::bad_alloc.
    PlaceMap(int32_t width, int32_t height);

    // Records an attempt at seed (x, y). Safe to call from several threads at once.
    void note(int32_t x, int32_t y, PlaceStage stage);

    // True when an attempt from the point's cell or one of its eight
    // neighbours got at least to stage; points outside the picture count as
    // lying in its nearest cell.
    bool reachedNear(const Vec2& point, PlaceStage stage) const;

    // The share of the seeds in the point's cell and its eight neighbours
    // that lay on an edge (outside points as above).
    double edgeShareNear(const Vec2& point) const;

    // The cells by index, row after row: the count, the cell of a point (as
    // above), the centre of a cell.
    int32_t cellCount() const { return columns_ * rows_; }
    int32_t cellIndex(const Vec2& point) const;
    Vec2 cellCentre(int32_t index) const;

private:
    int32_t columns_;
    int32_t rows_;
    std::vector<std::atomic<uint8_t>> stages_;
    // Seeds with an edge: the seed search tells each attempt once, as the
    // sequential search makes it, so a seed counts once whatever the threads.
    std::vector<std::atomic<uint32_t>> edgeSeeds_;

    // The cell of a point, clamped into the grid.
    void cellOf(const Vec2& point, int32_t& column, int32_t& row) const;
};

}  // namespace ecc200
