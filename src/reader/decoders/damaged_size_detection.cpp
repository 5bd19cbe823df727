#include "reader/decoders/damaged_size_detection.h"

#include <algorithm>

#include "decode/size_detection.h"

namespace ecc200 {

namespace {

// A line may have this share of its modules wrong, and always two.
constexpr int kWrongShareDivisor = 10;
constexpr int kWrongAlways = 2;

struct ExpectedLine {
    int col;
    int row;
    int direction;
    bool alternating;
    bool on;
};

}  // namespace

int countWrongModules(const PixelImage& image, const SymbolRegion& region, int col, int row, int direction,
                      bool alternating, bool on) {
    const int dc = direction == lineAlongRow ? 1 : 0;
    const int dr = direction == lineAlongRow ? 0 : 1;
    const double level = 0.5 * (region.onColor + region.offColor);
    int wrong = 0;
    for (int i = 0; (dc == 1 && col < region.symbolCols) || (dr == 1 && row < region.symbolRows); ++i) {
        ColorVec colour;
        sampleModuleColor(colour, image, region, row, col, region.sizeIdx);
        const bool measured = colorAxisProject(region.colorAxis, colour) > level;
        const bool expected = alternating ? i % 2 == 0 : on;
        if (measured != expected) ++wrong;
        col += dc;
        row += dr;
    }
    return wrong;
}

int detectSizeAmidDamage(const PixelImage& image, SymbolRegion& region, uint32_t families) {
    return chooseSizeByContrast(image, region, families) == 1 ? checkSizeAmidDamage(image, region) : 0;
}

int checkSizeAmidDamage(const PixelImage& image, const SymbolRegion& region) {
    if (region.symbolRows < 1 || region.symbolCols < 1) return 0;
    const int rows = region.symbolRows;
    const int cols = region.symbolCols;
    const ExpectedLine lines[] = {
        {0, rows - 1, lineAlongRow, true, true},     // top timing row
        {cols - 1, 0, lineAlongColumn, true, true},  // right timing column
        {0, 0, lineAlongRow, false, true},           // solid finder row
        {0, 0, lineAlongColumn, false, true},        // solid finder column
        {0, -1, lineAlongRow, false, false},         // quiet zone below
        {-1, 0, lineAlongColumn, false, false},      // quiet zone left
        {0, rows, lineAlongRow, false, false},       // quiet zone above
        {cols, 0, lineAlongColumn, false, false},    // quiet zone right
    };
    for (const ExpectedLine& line : lines) {
        const int length = line.direction == lineAlongRow ? cols : rows;
        const int allowed = std::max(kWrongAlways, length / kWrongShareDivisor);
        if (countWrongModules(image, region, line.col, line.row, line.direction, line.alternating, line.on) > allowed)
            return 0;
    }
    return 1;
}

}  // namespace ecc200
