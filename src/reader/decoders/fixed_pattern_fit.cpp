#include "reader/decoders/fixed_pattern_fit.h"

#include <cmath>

#include "decode/size_detection.h"
#include "decode/symbol_size.h"
#include "geometry/color.h"

namespace ecc200 {

namespace {

// Colour changes smaller than this (on 0..441 for black to white) are no contrast.
constexpr double kMinContrast = 20.0;
// Rounds over all moves at one step length before it is halved.
constexpr int kRoundsPerStep = 4;

enum class Fixed { none, on, off };

// The state that module (row, col) has in every symbol of the size, or none
// for a data module. Rows and columns -1 and rows / cols are the quiet zone.
struct FixedModules {
    int rows;
    int cols;
    int regionRows;
    int regionCols;

    Fixed at(int row, int col) const {
        if (row < -1 || col < -1 || row > rows || col > cols) return Fixed::none;
        if (row == -1 || col == -1 || row == rows || col == cols) return Fixed::off;
        // Every region has a solid line below and left of it and an
        // alternating one above and right of it.
        const int rowInRegion = row % (regionRows + 2);
        const int colInRegion = col % (regionCols + 2);
        if (rowInRegion == 0 || colInRegion == 0) return Fixed::on;
        if (rowInRegion == regionRows + 1) return col % 2 == 0 ? Fixed::on : Fixed::off;
        if (colInRegion == regionCols + 1) return row % 2 == 0 ? Fixed::on : Fixed::off;
        return Fixed::none;
    }
};

bool fixedModulesOf(int sizeIdx, FixedModules& out) {
    out.rows = symbolAttribute(attrSymbolRows, sizeIdx);
    out.cols = symbolAttribute(attrSymbolCols, sizeIdx);
    out.regionRows = symbolAttribute(attrRegionRows, sizeIdx);
    out.regionCols = symbolAttribute(attrRegionCols, sizeIdx);
    return out.rows > 0 && out.cols > 0 && out.regionRows > 0 && out.regionCols > 0;
}

bool borderLine(int index, int count, int regionSide) {
    const int inRegion = index % (regionSide + 2);
    return index == -1 || index == count || inRegion == 0 || inRegion == regionSide + 1;
}

// Calls visit(row, col, on) for every fixed module: the lines of the region
// borders and the quiet-zone ring around the symbol.
template <typename Visit>
void forEachFixedModule(const FixedModules& fixed, Visit visit) {
    for (int row = -1; row <= fixed.rows; ++row) {
        const bool wholeRow = borderLine(row, fixed.rows, fixed.regionRows);
        for (int col = -1; col <= fixed.cols; ++col) {
            if (!wholeRow && !borderLine(col, fixed.cols, fixed.regionCols)) {
                // On to the next border column.
                col += fixed.regionCols - 1;
                continue;
            }
            const Fixed f = fixed.at(row, col);
            if (f != Fixed::none) visit(row, col, f == Fixed::on);
        }
    }
}

double projectionAt(const PixelImage& image, const SymbolRegion& region, const ColorAxis& axis, int row,
                    int col, int sizeIdx) {
    ColorVec colour;
    sampleModuleColor(colour, image, region, row, col, sizeIdx);
    return colorAxisProject(axis, colour);
}

Vec2& cornerOf(SymbolRegion& region, int k) {
    switch (k) {
        case 0: return region.bottomLeft;
        case 1: return region.bottomRight;
        case 2: return region.topRight;
        default: return region.topLeft;
    }
}

}  // namespace

int fixedModuleState(int sizeIdx, int row, int col) {
    FixedModules fixed;
    if (!fixedModulesOf(sizeIdx, fixed)) return -1;
    const Fixed f = fixed.at(row, col);
    return f == Fixed::on ? 1 : f == Fixed::off ? 0 : -1;
}

double fixedPatternAgreement(const PixelImage& image, const SymbolRegion& region, int sizeIdx,
                             const ColorAxis& axis) {
    FixedModules fixed;
    if (!fixedModulesOf(sizeIdx, fixed)) return -1.0;
    double n = 0, sumP = 0, sumPP = 0, sumS = 0, sumSS = 0, sumPS = 0;
    forEachFixedModule(fixed, [&](int row, int col, bool on) {
        const double p = projectionAt(image, region, axis, row, col, sizeIdx);
        const double s = on ? 1.0 : -1.0;
        n += 1;
        sumP += p;
        sumPP += p * p;
        sumS += s;
        sumSS += s * s;
        sumPS += p * s;
    });
    const double varP = n * sumPP - sumP * sumP;
    const double varS = n * sumSS - sumS * sumS;
    if (!(varP > 1e-9) || !(varS > 1e-9)) return -1.0;
    return (n * sumPS - sumP * sumS) / std::sqrt(varP * varS);
}

double finderColorAxis(const PixelImage& image, const SymbolRegion& region, int sizeIdx, ColorAxis& axis) {
    FixedModules fixed;
    if (!fixedModulesOf(sizeIdx, fixed)) return 0.0;
    ColorVec on{0, 0, 0};
    ColorVec off{0, 0, 0};
    ColorVec sample;
    // The solid row and column, and the quiet zone just outside them.
    for (int col = 0; col < fixed.cols; ++col) {
        colorAdd(on, sampleModuleColor(sample, image, region, 0, col, sizeIdx));
        colorAdd(off, sampleModuleColor(sample, image, region, -1, col, sizeIdx));
    }
    for (int row = 0; row < fixed.rows; ++row) {
        colorAdd(on, sampleModuleColor(sample, image, region, row, 0, sizeIdx));
        colorAdd(off, sampleModuleColor(sample, image, region, row, -1, sizeIdx));
    }
    const double toMean = 1.0 / (fixed.rows + fixed.cols);
    colorScale(on, toMean);
    colorScale(off, toMean);
    ColorVec diff;
    colorDifference(diff, on, off);
    const double contrast = colorLength(diff);
    if (!(contrast >= kMinContrast)) return 0.0;
    colorNormalize(diff);
    axis.origin = off;
    axis.direction = diff;
    return contrast;
}

double fitCornersToFixedPattern(const ScanContext& context, SymbolRegion& region, int sizeIdx,
                                const ColorAxis& axis, double firstMove, int halvings) {
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    if (rows < 1 || cols < 1 || context.image == nullptr) return -1.0;
    const PixelImage& image = *context.image;
    region.cornerMask = cornerBottomLeft | cornerBottomRight | cornerTopRight | cornerTopLeft;
    if (regionBuildTransforms(context, region) != 1) return -1.0;
    double best = fixedPatternAgreement(image, region, sizeIdx, axis);

    // Module steps along the two sides, in picture pixels.
    const double moduleX = std::hypot(region.bottomRight.x - region.bottomLeft.x,
                                      region.bottomRight.y - region.bottomLeft.y) / cols;
    const double moduleY = std::hypot(region.topLeft.x - region.bottomLeft.x,
                                      region.topLeft.y - region.bottomLeft.y) / rows;
    double move = firstMove * 0.5 * (moduleX + moduleY);
    for (int halving = 0; halving <= halvings; ++halving, move *= 0.5) {
        for (int round = 0; round < kRoundsPerStep; ++round) {
            bool improved = false;
            // Each corner alone, then the whole outline, along x and y both ways.
            for (int k = 0; k < 5; ++k) {
                for (int axisXY = 0; axisXY < 2; ++axisXY) {
                    for (int sign = -1; sign <= 1; sign += 2) {
                        SymbolRegion trial = region;
                        const double d = sign * move;
                        for (int c = 0; c < 4; ++c) {
                            if (k < 4 && c != k) continue;
                            Vec2& p = cornerOf(trial, c);
                            (axisXY == 0 ? p.x : p.y) += d;
                        }
                        if (regionBuildTransforms(context, trial) != 1) continue;
                        const double score = fixedPatternAgreement(image, trial, sizeIdx, axis);
                        if (score > best) {
                            best = score;
                            region = trial;
                            improved = true;
                        }
                    }
                }
            }
            if (!improved) break;
        }
    }
    return best;
}

int regionTakeSize(const PixelImage& image, SymbolRegion& region, int sizeIdx) {
    ColorVec odd;
    ColorVec diff;
    const double contrast = timingColors(image, region, sizeIdx, odd, diff);
    if (!(contrast >= kMinContrast)) return 0;
    regionSetSize(region, sizeIdx, odd, diff, contrast);
    return 1;
}

}  // namespace ecc200
