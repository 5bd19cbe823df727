#include "decode/sharpened_sampling.h"

#include <memory>
#include <new>

#include "decode/module_placement.h"
#include "decode/module_sampling.h"
#include "decode/region_decoder.h"
#include "decode/symbol_size.h"

namespace ecc200 {

namespace {

// The projections at the centres of the symbol's modules and of the quiet-zone
// ring around them, row by row from row -1 and column -1.
struct CentreGrid {
    int rows;
    int cols;
    std::unique_ptr<double[]> values;
    // The offsets of 1 make room for the ring. For 10 x 10 modules, (-1, -1) is entry 0, (0, 0) is
    // 13 and (10, 10) is 143, the last.
    double& at(int row, int col) { return values[static_cast<size_t>(row + 1) * (cols + 2) + (col + 1)]; }
};

}  // namespace

DecodedMessage* decodeRegionSharpened(const PixelImage& image, const SymbolRegion& region, double sharpen,
                                      int fixLimit) {
    const int sizeIdx = region.sizeIdx;
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    const int regionRows = symbolAttribute(attrRegionRows, sizeIdx);
    const int regionCols = symbolAttribute(attrRegionCols, sizeIdx);
    const int horizRegions = symbolAttribute(attrHorizRegions, sizeIdx);
    const int vertRegions = symbolAttribute(attrVertRegions, sizeIdx);
    const int mappingCols = symbolAttribute(attrMappingCols, sizeIdx);
    if (rows < 1 || cols < 1 || regionRows < 1 || regionCols < 1 || horizRegions < 1 || vertRegions < 1)
        return nullptr;
    CentreGrid grid{rows, cols, std::unique_ptr<double[]>(new (std::nothrow)
                                                              double[static_cast<size_t>(rows + 2) * (cols + 2)])};
    if (!grid.values) return nullptr;
    for (int r = -1; r <= rows; ++r)
        for (int c = -1; c <= cols; ++c)
            grid.at(r, c) = fitPointProjection(image, region, (c + 0.5) / cols, (r + 0.5) / rows);

    DecodedMessage* message = createMessage(sizeIdx);
    if (message == nullptr) return nullptr;
    const double level = 0.5 * (region.onColor + region.offColor);
    for (int v = 0; v < vertRegions; ++v)
        for (int h = 0; h < horizRegions; ++h)
            for (int i = 0; i < regionRows; ++i)
                for (int j = 0; j < regionCols; ++j) {
                    const int r = 1 + v * (regionRows + 2) + i;
                    const int c = 1 + h * (regionCols + 2) + j;
                    double around = 0.0;
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc)
                            if (dr != 0 || dc != 0) around += grid.at(r + dr, c + dc);
                    const double centre = grid.at(r, c);
                    const double value = centre + sharpen * (centre - around / 8.0);
                    // Region rows count upwards; mapping row 0 is the top of the top regions.
                    const int mappingRow = (vertRegions - v) * regionRows - 1 - i;
                    message->array[mappingRow * mappingCols + h * regionCols + j] =
                        value > level ? (kModuleOnBits | kModuleAssigned) : kModuleAssigned;
                }
    return decodeSampledMessage(message, sizeIdx, fixLimit);
}

}  // namespace ecc200
