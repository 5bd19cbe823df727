#include "locate/edge_cache.h"

#include <cmath>
#include <cstddef>

namespace ecc200 {

namespace {

// The eight neighbours as a ring, and the weight of each ring position for
// direction index 0; direction d uses the weights turned by d positions.
const int kRingDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
const int kRingDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kRingWeight[8] = {0, 1, 2, 1, 0, -1, -2, -1};

constexpr int kAllCodes = 15;
constexpr int kDirections = 4;
constexpr int kChannels = 3;

// Channel sums lie within +-4 * 255; biased by this they fit 11 bits.
constexpr int32_t kSumBias = 1024;
constexpr uint32_t kSumMask = 0x7ff;

bool isAxisCode(int code) { return code == 2 || code == 8; }

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

struct DirectionSums {
    int32_t s[kDirections][kChannels];
};

void ringSums(const int ring[8][kChannels], DirectionSums& out) {
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 0; k < kChannels; ++k) out.s[d][k] = 0;
        for (int j = 0; j < 8; ++j) {
            const int w = kRingWeight[(j - d + 8) % 8];
            for (int k = 0; k < kChannels; ++k) out.s[d][k] += w * ring[j][k];
        }
    }
}

// The ring of (x, y): neighbours clamped to the picture's columns and rows,
// each read through the scaled bounds (one outside them reads as zero).
void computeSums(const PixelImage& picture, int32_t x, int32_t y, int32_t index,
                 DirectionSums& out) {
    const int32_t xLast = picture.width / picture.scale - 1;
    const int32_t yLast = picture.height / picture.scale - 1;
    int ring[8][kChannels];
    // Inside the picture and its bounds with a margin of one, with scale 1,
    // clamping changes nothing and every neighbour is a plain offset.
    const bool inner = picture.scale == 1 && x >= 1 && y >= 1 && x + 1 <= xLast &&
                       y + 1 <= yLast && imageContains(picture, 1, x, y);
    if (inner) {
        const uint8_t* centre = picture.pixels + static_cast<size_t>(index) * 3;
        const ptrdiff_t row = static_cast<ptrdiff_t>(picture.width) * 3;
        for (int j = 0; j < 8; ++j) {
            // y grows upward, stored rows downward.
            const uint8_t* p = centre - kRingDy[j] * row + kRingDx[j] * 3;
            for (int k = 0; k < kChannels; ++k) ring[j][k] = p[k];
        }
    } else {
        for (int j = 0; j < 8; ++j) {
            uint8_t bytes[3] = {0, 0, 0};
            readPixel(picture, clampTo(x + kRingDx[j], 0, xLast),
                      clampTo(y + kRingDy[j], 0, yLast), bytes);
            for (int k = 0; k < kChannels; ++k) ring[j][k] = bytes[k];
        }
    }
    ringSums(ring, out);
}

// The entry of pixel index (x, y), filled first if it is not yet.
void entrySums(const PixelImage& picture, int32_t x, int32_t y, int32_t index,
               DirectionSums& out) {
    const EdgeSumWord* words = picture.edgeSums + static_cast<size_t>(index) * kDirections;
    const uint8_t bits = picture.edgeState[index].load(std::memory_order_acquire);
    if (bits & kEdgeEntryFilled) {
        for (int d = 0; d < kDirections; ++d) {
            const uint32_t w = words[d].load(std::memory_order_relaxed);
            const uint32_t high = (bits >> d) & 1u;
            out.s[d][0] = static_cast<int32_t>(w & kSumMask) - kSumBias;
            out.s[d][1] = static_cast<int32_t>((w >> 11) & kSumMask) - kSumBias;
            out.s[d][2] = static_cast<int32_t>((w >> 22) | (high << 10)) - kSumBias;
        }
        return;
    }
    computeSums(picture, x, y, index, out);
    edgeCacheStoreSums(picture, index, out.s);
}

int64_t squaredLength(const int32_t s[kChannels]) {
    return static_cast<int64_t>(s[0]) * s[0] + static_cast<int64_t>(s[1]) * s[1] +
           static_cast<int64_t>(s[2]) * s[2];
}

struct Winners {
    int code;
    int axisCode;
    int64_t value;  // squared length of the winner
};

// The strongest code of the mask, ties to the code that comes first in the
// order 1, 2, 4, 8; likewise the strongest axis code.
Winners pickWinners(const DirectionSums& sums, int mask) {
    Winners w{0, 0, 0};
    int64_t axisValue = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int code = 1 << d;
        if (!(mask & code)) continue;
        const int64_t s = squaredLength(sums.s[d]);
        if (isAxisCode(code) && (w.axisCode == 0 || s > axisValue)) {
            w.axisCode = code;
            axisValue = s;
        }
        if (w.code == 0 || s > w.value) {
            w.code = code;
            w.value = s;
        }
    }
    return w;
}

int directionIndex(int code) { return code == 1 ? 0 : code == 2 ? 1 : code == 4 ? 2 : 3; }

// The length colorNormalize gives for integer channel sums: their squares
// and the sum of those are exact in double, so the length is the square root
// of the integer squared length, and below 1e-6 only when that is 0.
double lengthOf(int64_t squared) {
    return squared == 0 ? -1.0 : std::sqrt(static_cast<double>(squared));
}

// Position and mask checks shared by the lookups: the pixel index, or -1
// when the answer is the empty one.
int32_t entryIndex(const PixelImage& picture, int32_t x, int32_t y, int& mask) {
    // Only the four direction codes count; a question without any of them
    // has no answer but the empty cell.
    mask &= kAllCodes;
    if (mask == 0) return -1;
    const int32_t i = pixelIndex(picture, x, y);
    if (i < 0) return -1;
    const size_t cellCount = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (static_cast<size_t>(i) >= cellCount) return -1;
    return i;
}

}  // namespace

void edgeCacheStoreSums(const PixelImage& picture, int32_t index, const int32_t sums[4][3]) {
    EdgeSumWord* words = picture.edgeSums + static_cast<size_t>(index) * kDirections;
    uint8_t bits = kEdgeEntryFilled;
    for (int d = 0; d < kDirections; ++d) {
        const uint64_t packed = static_cast<uint64_t>(sums[d][0] + kSumBias) |
                                static_cast<uint64_t>(sums[d][1] + kSumBias) << 11 |
                                static_cast<uint64_t>(sums[d][2] + kSumBias) << 22;
        words[d].store(static_cast<uint32_t>(packed), std::memory_order_relaxed);
        bits = static_cast<uint8_t>(bits | ((packed >> 32) << d));
    }
    // Published last: a reader that sees the state sees the words.
    picture.edgeState[index].store(bits, std::memory_order_release);
}

EdgeCacheCell edgeCacheLookup(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    EdgeCacheCell cell{};
    const int32_t i = entryIndex(picture, x, y, mask);
    if (i < 0) return cell;
    DirectionSums sums;
    entrySums(picture, x, y, i, sums);
    const Winners w = pickWinners(sums, mask);
    const int32_t* winner = sums.s[directionIndex(w.code)];
    cell.testedMask = static_cast<uint8_t>(mask);
    cell.edgeDir = static_cast<uint8_t>(w.code);
    cell.scanDir = static_cast<uint8_t>(w.axisCode);
    cell.gradient.x = winner[0];
    cell.gradient.y = winner[1];
    cell.gradient.z = winner[2];
    cell.magnitude = colorNormalize(cell.gradient);
    return cell;
}

EdgeStrength edgeCacheStrength(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    EdgeStrength strength{0, 0, 0.0};
    const int32_t i = entryIndex(picture, x, y, mask);
    if (i < 0) return strength;
    DirectionSums sums;
    entrySums(picture, x, y, i, sums);
    const Winners w = pickWinners(sums, mask);
    strength.edgeDir = static_cast<uint8_t>(w.code);
    strength.scanDir = static_cast<uint8_t>(w.axisCode);
    strength.magnitude = lengthOf(w.value);
    return strength;
}

double edgeCacheMagnitude(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    return edgeCacheStrength(picture, x, y, mask).magnitude;
}

int64_t edgeCacheFilledCount(const PixelImage& picture) {
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    int64_t filled = 0;
    for (size_t i = 0; i < count; ++i)
        if (picture.edgeState[i].load(std::memory_order_relaxed) & kEdgeEntryFilled) ++filled;
    return filled;
}

}  // namespace ecc200
