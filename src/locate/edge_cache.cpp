#include "locate/edge_cache.h"

#include <cstddef>

namespace ecc200 {

namespace {

// The eight neighbours as a ring, and the weight of each ring position for
// direction index 0; direction d uses the weights turned by d positions.
const int kRingDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
const int kRingDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
const int kRingWeight[8] = {0, 1, 2, 1, 0, -1, -2, -1};

const int kAllCodes = 15;
const int kAxisPair = 10;

bool isAxisCode(int code) { return code == 2 || code == 8; }

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// A stored answer serves the question when recomputing could not change
// edgeDir, magnitude or gradient.
bool cellAnswers(const EdgeCacheCell& cell, int mask) {
    if (mask == cell.testedMask) return true;
    if (mask == cell.edgeDir) return true;
    return mask == kAxisPair && cell.testedMask == kAllCodes && isAxisCode(cell.edgeDir);
}

EdgeCacheCell computeCell(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    const int32_t xLast = picture.width / picture.scale - 1;
    const int32_t yLast = picture.height / picture.scale - 1;
    int ring[8][3];
    for (int j = 0; j < 8; ++j) {
        uint8_t bytes[3] = {0, 0, 0};
        readPixel(picture, clampTo(x + kRingDx[j], 0, xLast), clampTo(y + kRingDy[j], 0, yLast),
                  bytes);
        for (int k = 0; k < 3; ++k) ring[j][k] = bytes[k];
    }

    int winner = 0, axisWinner = 0;
    int64_t winnerValue = 0, axisValue = 0;
    int winnerSums[3] = {0, 0, 0};
    for (int d = 0; d < 4; ++d) {
        const int code = 1 << d;
        if (!(mask & code)) continue;
        int sums[3] = {0, 0, 0};
        for (int j = 0; j < 8; ++j) {
            const int w = kRingWeight[(j - d + 8) % 8];
            for (int k = 0; k < 3; ++k) sums[k] += w * ring[j][k];
        }
        const int64_t s = static_cast<int64_t>(sums[0]) * sums[0] +
                          static_cast<int64_t>(sums[1]) * sums[1] +
                          static_cast<int64_t>(sums[2]) * sums[2];
        // Strictly greater: ties stay with the code asked first.
        if (isAxisCode(code) && (axisWinner == 0 || s > axisValue)) {
            axisWinner = code;
            axisValue = s;
        }
        if (winner == 0 || s > winnerValue) {
            winner = code;
            winnerValue = s;
            for (int k = 0; k < 3; ++k) winnerSums[k] = sums[k];
        }
    }

    EdgeCacheCell cell{};
    cell.testedMask = static_cast<uint8_t>(mask);
    cell.edgeDir = static_cast<uint8_t>(winner);
    cell.scanDir = static_cast<uint8_t>(axisWinner);
    cell.gradient.x = winnerSums[0];
    cell.gradient.y = winnerSums[1];
    cell.gradient.z = winnerSums[2];
    cell.magnitude = colorNormalize(cell.gradient);
    return cell;
}

}  // namespace

EdgeCacheCell edgeCacheLookup(PixelImage& picture, int32_t x, int32_t y, int mask) {
    const EdgeCacheCell empty{};
    // Only the four direction codes count; a question without any of them
    // has no answer but the empty cell.
    mask &= kAllCodes;
    if (mask == 0) return empty;
    const int32_t i = pixelIndex(picture, x, y);
    if (i < 0) return empty;
    const size_t cellCount = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (static_cast<size_t>(i) >= cellCount) return empty;

    EdgeCacheCell& stored = picture.cache[i];
    if (cellAnswers(stored, mask)) return stored;
    stored = computeCell(picture, x, y, mask);
    picture.cacheIsClear = false;
    return stored;
}

}  // namespace ecc200
