#include "quality/ideal_symbol.h"

#include <array>
#include <memory>
#include <mutex>

#include "decode/module_placement.h"
#include "decode/symbol_size.h"

namespace ecc200 {

namespace {

// Role and colour of a module on a region's border. Each region has a
// solid line on its left and bottom and an alternating one on its top and
// right; the alternating lines are dark at even columns and at odd rows, so
// that both meet the solid lines with a dark module.
void setBorderModule(IdealSymbol& s, int row, int col, int rowInRegion, int colInRegion) {
    const size_t i = static_cast<size_t>(row) * s.cols + col;
    const int lastRow = s.regionRows + 1;
    const int lastCol = s.regionCols + 1;
    bool dark;
    if (colInRegion == 0) {
        dark = true;
    } else if (rowInRegion == lastRow) {
        dark = true;
    } else if (rowInRegion == 0) {
        dark = col % 2 == 0;
    } else {  // colInRegion == lastCol
        dark = row % 2 == 1;
    }
    s.dark[i] = dark ? 1 : 0;
    ModuleRole role = ModuleRole::alignment;
    if (col == 0) {
        role = ModuleRole::solidColumn;
    } else if (row == s.rows - 1) {
        role = ModuleRole::solidRow;
    } else if (row == 0 && rowInRegion == 0) {
        role = ModuleRole::clockRow;
    } else if (col == s.cols - 1 && colInRegion == lastCol) {
        role = ModuleRole::clockColumn;
    }
    s.role[i] = role;
}

// The layout of a size: roles, codeword bits and the colour of every module
// that no codeword sets (data modules left light).
bool buildLayout(int sizeIdx, IdealSymbol& out) {
    const int rows = symbolAttribute(attrSymbolRows, sizeIdx);
    const int cols = symbolAttribute(attrSymbolCols, sizeIdx);
    const int expected = symbolAttribute(attrDataWords, sizeIdx) + symbolAttribute(attrEccWords, sizeIdx);
    if (rows < 1 || cols < 1) return false;
    out.rows = rows;
    out.cols = cols;
    out.regionRows = symbolAttribute(attrRegionRows, sizeIdx);
    out.regionCols = symbolAttribute(attrRegionCols, sizeIdx);
    out.horizRegions = symbolAttribute(attrHorizRegions, sizeIdx);
    out.vertRegions = symbolAttribute(attrVertRegions, sizeIdx);
    const int mappingRows = out.vertRegions * out.regionRows;
    const int mappingCols = out.horizRegions * out.regionCols;
    std::vector<int32_t> bitOfModule(static_cast<size_t>(mappingRows) * mappingCols);
    if (mapCodewordModules(sizeIdx, bitOfModule.data()) != expected) return false;

    const size_t count = static_cast<size_t>(rows) * cols;
    out.dark.assign(count, 0);
    out.role.assign(count, ModuleRole::data);
    out.codewordBit.assign(count, -1);
    const int pitchRows = out.regionRows + 2;
    const int pitchCols = out.regionCols + 2;
    for (int row = 0; row < rows; ++row) {
        const int rowInRegion = row % pitchRows;
        for (int col = 0; col < cols; ++col) {
            const int colInRegion = col % pitchCols;
            const bool border = rowInRegion == 0 || rowInRegion == pitchRows - 1 || colInRegion == 0 ||
                                colInRegion == pitchCols - 1;
            if (border) {
                setBorderModule(out, row, col, rowInRegion, colInRegion);
                continue;
            }
            const int mappingRow = (row / pitchRows) * out.regionRows + rowInRegion - 1;
            const int mappingCol = (col / pitchCols) * out.regionCols + colInRegion - 1;
            const int32_t bit = bitOfModule[static_cast<size_t>(mappingRow) * mappingCols + mappingCol];
            const size_t i = static_cast<size_t>(row) * cols + col;
            if (bit >= 0) {
                out.codewordBit[i] = bit;
            } else {
                out.role[i] = ModuleRole::dataCorner;
                out.dark[i] = bit == kFixedModuleOn ? 1 : 0;
            }
        }
    }
    return true;
}

// The layout of each size, made once on first use (by whichever thread asks
// first) and read by all after that.
const IdealSymbol* layoutOf(int sizeIdx) {
    static std::array<std::unique_ptr<IdealSymbol>, kAllSymbolSizeCount> layouts;
    static std::array<std::once_flag, kAllSymbolSizeCount> made;
    if (sizeIdx < 0 || sizeIdx >= kAllSymbolSizeCount) return nullptr;
    std::call_once(made[sizeIdx], [sizeIdx] {
        auto layout = std::make_unique<IdealSymbol>();
        if (buildLayout(sizeIdx, *layout)) layouts[sizeIdx] = std::move(layout);
    });
    return layouts[sizeIdx].get();
}

}  // namespace

bool buildIdealSymbol(int sizeIdx, const uint8_t* codewords, int codewordCount, IdealSymbol& out) {
    out = IdealSymbol{};
    const IdealSymbol* layout = layoutOf(sizeIdx);
    const int expected = symbolAttribute(attrDataWords, sizeIdx) + symbolAttribute(attrEccWords, sizeIdx);
    if (layout == nullptr || codewords == nullptr || codewordCount != expected) return false;
    out = *layout;
    for (size_t i = 0; i < out.codewordBit.size(); ++i) {
        const int32_t bit = out.codewordBit[i];
        if (bit >= 0) out.dark[i] = (codewords[bit / 8] & (0x80 >> (bit % 8))) != 0 ? 1 : 0;
    }
    return true;
}

}  // namespace ecc200
