#include "reader/decoders/sharpened_sampling.h"

#include <memory>
#include <new>

#include "decode/data_module_states.h"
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
    double& at(int row, int col) { return values[static_cast<size_t>(row + 1) * (cols + 2) + (col + 1)]; }
};

}  // namespace

DecodedMessage* decodeRegionSharpened(const PixelImage& image, const SymbolRegion& region, double sharpen,
                                      int fixLimit) {
    const int sizeIdx = region.sizeIdx;
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    if (rows < 1 || cols < 1) return nullptr;
    CentreGrid grid{rows, cols, std::unique_ptr<double[]>(new (std::nothrow)
                                                              double[static_cast<size_t>(rows + 2) * (cols + 2)])};
    if (!grid.values) return nullptr;
    for (int r = -1; r <= rows; ++r)
        for (int c = -1; c <= cols; ++c)
            grid.at(r, c) = fitPointProjection(image, region, (c + 0.5) / cols, (r + 0.5) / rows);

    DecodedMessage* message = createMessage(sizeIdx);
    if (message == nullptr) return nullptr;
    const double level = 0.5 * (region.onColor + region.offColor);
    const bool written = writeDataModuleStates(*message, sizeIdx, [&](int r, int c) {
        double around = 0.0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (dr != 0 || dc != 0) around += grid.at(r + dr, c + dc);
        const double centre = grid.at(r, c);
        return centre + sharpen * (centre - around / 8.0) > level;
    }) == 1;
    if (!written) {
        destroyMessage(message);
        return nullptr;
    }
    return decodeSampledMessage(message, sizeIdx, fixLimit);
}

}  // namespace ecc200
