// The module matrix a symbol of a size should show for its codewords: the
// finder L, the alternating clock tracks, the alignment patterns between
// data regions and the data modules as placement puts the codewords there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ecc200 {

// What a module of the symbol belongs to.
enum class ModuleRole : uint8_t {
    data,            // a codeword bit
    dataCorner,      // the fixed 2x2 corner of sizes whose placement leaves it
    solidColumn,     // the finder's solid left column (outer edge of the symbol)
    solidRow,        // the finder's solid bottom row
    clockRow,        // the alternating top row of the symbol
    clockColumn,     // the alternating right column of the symbol
    alignment,       // the solid and alternating lines between data regions
};

struct IdealSymbol {
    int rows = 0;
    int cols = 0;
    int regionRows = 0;  // data modules of one region
    int regionCols = 0;
    int horizRegions = 0;
    int vertRegions = 0;
    // Row by row, row 0 the top row, column 0 the solid column.
    std::vector<uint8_t> dark;
    std::vector<ModuleRole> role;
    std::vector<int32_t> codewordBit;  // codeword * 8 + bit of a data module, else -1

    bool isDark(int row, int col) const { return dark[static_cast<size_t>(row) * cols + col] != 0; }
    ModuleRole roleOf(int row, int col) const { return role[static_cast<size_t>(row) * cols + col]; }
};

// The ideal symbol of the size for codewords (data then error correction,
// codewordCount of them). False for an unknown size or a codeword count that
// is not the size's.
bool buildIdealSymbol(int sizeIdx, const uint8_t* codewords, int codewordCount, IdealSymbol& out);

}  // namespace ecc200
