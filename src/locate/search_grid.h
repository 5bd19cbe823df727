// Coarse-to-fine cursor over the picture: crosses through the middle rows and
// columns of ever smaller cells.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"

namespace ecc200 {

struct SearchGrid {
    int32_t minStep;
    int32_t extent;
    int32_t xOffset;
    int32_t yOffset;
    int32_t xMin;
    int32_t xMax;
    int32_t yMin;
    int32_t yMax;
    int32_t step;
    int32_t spacing;
    int32_t positionsPerCell;
    int32_t firstCentre;
    int32_t positionIndex;
    int32_t cellX;
    int32_t cellY;
};

// status 0: inside the bounds, 1: outside, 2: pattern exhausted (x = y = -1).
struct GridPosition {
    int32_t x;
    int32_t y;
    int32_t status;
};

SearchGrid searchGridInit(const PixelImage& picture, int32_t stepLimit);
// The same pattern over the rectangle [xMin, xMax] x [yMin, yMax] only (a
// part of a picture, for searching it in bands).
SearchGrid searchGridInitWithin(int32_t stepLimit, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax);
GridPosition searchGridCurrent(const SearchGrid& grid);
GridPosition searchGridAdvance(SearchGrid& grid);
void searchGridResetLevel(SearchGrid& grid);
// Passes over the coarser levels: the cursor goes to the start of the finest
// level whose step is at most step (none: unchanged), for a search that has
// already walked the levels above it.
void searchGridStartAtLevel(SearchGrid& grid, int32_t step);

}  // namespace ecc200
