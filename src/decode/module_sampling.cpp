/*
 * Decides whether each data module of a sized symbol is on by comparing neighbouring modules, not
 * by testing against one fixed level. Each data region is crossed four times, once from each
 * border, because the border states are known beforehand. votePass carries the state along each
 * line and adds weighted votes; sampleModulesWith turns the totals into flag bytes in
 * message.array. The walk is a template over a grid object, so even and measured module centres
 * share it. The region must already carry its size, colour axis, fit and levels.
 */
#include "decode/module_sampling.h"

#include <cstring>
#include <initializer_list>

#include "decode/module_placement.h"
#include "decode/size_detection.h"
#include "decode/symbol_size.h"
#include "geometry/mat3.h"
#include "image/color_sampling.h"

namespace ecc200 {
namespace {

constexpr double kTransitionShare = 0.3;

// Module colours at the centres of the even grid of the region's size.
struct EvenGrid {
    const PixelImage& image;
    const SymbolRegion& region;
    double operator()(int row, int col) const {
        ColorVec colour;
        sampleModuleColor(colour, image, region, row, col, region.sizeIdx);
        return colorAxisProject(region.colorAxis, colour);
    }
};

// Module colours at measured centres.
struct MeasuredGrid {
    const PixelImage& image;
    const SymbolRegion& region;
    const ModuleCentres& centres;
    double operator()(int row, int col) const {
        return fitPointProjection(image, region, centres.u[col], centres.v[row]);
    }
};

template <typename Grid>
void votePass(const Grid& moduleProjection, const SymbolRegion& region, int32_t* votes, int colStart,
              int rowStart, int regionCols, int regionRows, int pass) {
    // The threshold follows the contrast: with levels 100 and 0 it is 30, so a step from 90 to 65
    // keeps a module on and one from 90 to 55 turns it off.
    const double threshold = kTransitionShare * (region.onColor - region.offColor);
    const bool alongColumns = pass == passFromSolidRow || pass == passFromAlternatingRow;
    const int lines = alongColumns ? regionCols : regionRows;
    const int length = alongColumns ? regionRows : regionCols;
    // Passes from the alternating borders walk backwards from index length - 1.
    const bool backwards = pass == passFromAlternatingRow || pass == passFromAlternatingCol;

    for (int line = 0; line < lines; ++line) {
        // Symbol position of the border module where the line starts.
        int row;
        int col;
        // The start module lies on the border just outside the data, so the first step compares a
        // module of known state with a data module.
        if (alongColumns) {
            col = colStart + line;
            row = backwards ? rowStart + regionRows : rowStart - 1;
        } else {
            row = rowStart + line;
            col = backwards ? colStart + regionCols : colStart - 1;
        }
        // Solid borders are on; alternating ones are on at even symbol indices.
        bool on = !backwards || (line + (alongColumns ? colStart : rowStart)) % 2 == 0;
        double p = moduleProjection(row, col);
        // Votes fall with distance from the border, because one misjudged step can spoil the
        // modules after it. For length 8 the weights run 16, 14 and so on down to 2.
        int32_t weight = 2 * length;
        for (int step = 0; step < length; ++step) {
            const int k = backwards ? length - 1 - step : step;
            if (alongColumns)
                row = rowStart + k;
            else
                col = colStart + k;
            const double q = moduleProjection(row, col);
            on = on ? q >= p - threshold : q > p + threshold;
            if (on) {
                const int i = alongColumns ? k : line;
                const int j = alongColumns ? line : k;
                votes[i * kMaxRegionSide + j] += weight;
            }
            // The reference moves on even when the state stays, so a slow drift in brightness
            // along the line does not flip it.
            p = q;
            weight -= 2;
        }
    }
}

template <typename Grid>
int sampleModulesWith(const Grid& grid, DecodedMessage& message, const SymbolRegion& region) {
    const int sizeIdx = region.sizeIdx;
    const int regionRows = symbolAttribute(attrRegionRows, sizeIdx);
    const int regionCols = symbolAttribute(attrRegionCols, sizeIdx);
    const int horizRegions = symbolAttribute(attrHorizRegions, sizeIdx);
    const int vertRegions = symbolAttribute(attrVertRegions, sizeIdx);
    const int mappingCols = symbolAttribute(attrMappingCols, sizeIdx);
    const int mappingRows = symbolAttribute(attrMappingRows, sizeIdx);
    // These bounds keep the vote indices inside votes and the mapping writes inside message.array.
    if (regionRows < 1 || regionCols < 1 || regionRows > kMaxRegionSide ||
        regionCols > kMaxRegionSide || horizRegions < 1 || vertRegions < 1 ||
        message.array == nullptr || message.arraySize < mappingRows * mappingCols)
        return 0;

    const double maxVote = 2.0 * (regionRows + regionCols) + 4.0;
    int32_t votes[kMaxRegionSide * kMaxRegionSide];
    for (int v = 0; v < vertRegions; ++v) {
        // Two border lines lie between neighbouring regions: with 14 region rows the data starts
        // at symbol rows 1 and 17.
        const int rowStart = 1 + v * (regionRows + 2);
        for (int h = 0; h < horizRegions; ++h) {
            const int colStart = 1 + h * (regionCols + 2);
            std::memset(votes, 0, sizeof votes);
            for (int pass : {passFromSolidRow, passFromAlternatingCol, passFromAlternatingRow,
                             passFromSolidCol})
                votePass(grid, region, votes, colStart, rowStart, regionCols, regionRows, pass);
            // With two vertical regions of 14 rows, v = 0, i = 0 lands on mapping row 27 and v =
            // 1, i = 13 on row 0.
            for (int i = 0; i < regionRows; ++i) {
                // Region rows count upwards; mapping row 0 is the top of the top regions.
                const int mappingRow = (vertRegions - v) * regionRows - 1 - i;
                for (int j = 0; j < regionCols; ++j) {
                    const bool on = votes[i * kMaxRegionSide + j] / maxVote > 0.5;
                    // Assigning the whole byte also clears kModuleVisited, which the placement
                    // read sets later.
                    message.array[mappingRow * mappingCols + h * regionCols + j] =
                        on ? (kModuleOnBits | kModuleAssigned) : kModuleAssigned;
                }
            }
        }
    }
    return 1;
}

}  // namespace

double fitPointProjection(const PixelImage& image, const SymbolRegion& region, double u, double v) {
    Vec2 raw{kMat3FailedCoordinate, kMat3FailedCoordinate};
    if (!mat3ApplyPoint(raw, Vec2{u, v}, region.fit2raw)) raw = Vec2{kMat3FailedCoordinate, kMat3FailedCoordinate};
    ColorVec colour;
    sampleColorBilinear(colour, image, raw.x, raw.y);
    return colorAxisProject(region.colorAxis, colour);
}

// Adds to votes without clearing them, so the caller zeroes the array before the first pass.
void voteAlongLines(const PixelImage& image, const SymbolRegion& region, int32_t* votes,
                    int colStart, int rowStart, int regionCols, int regionRows, int pass) {
    votePass(EvenGrid{image, region}, region, votes, colStart, rowStart, regionCols, regionRows, pass);
}

int sampleModules(DecodedMessage& message, const PixelImage& image, const SymbolRegion& region) {
    return sampleModulesWith(EvenGrid{image, region}, message, region);
}

int sampleModulesAt(DecodedMessage& message, const PixelImage& image, const SymbolRegion& region,
                    const ModuleCentres& centres) {
    // Centres of another size would pair modules with the wrong lines or run past the measured
    // entries.
    if (centres.rows != symbolAttribute(attrSymbolRows, region.sizeIdx) ||
        centres.cols != symbolAttribute(attrSymbolCols, region.sizeIdx))
        return 0;
    return sampleModulesWith(MeasuredGrid{image, region, centres}, message, region);
}

}  // namespace ecc200
