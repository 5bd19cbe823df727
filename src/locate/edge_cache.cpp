#include "locate/edge_cache.h"

#include <cstddef>

namespace ecc200 {

namespace {

// The eight neighbours as a ring, and the weight of each ring position for
// direction index 0; direction d uses the weights turned by d positions.
constexpr int kRingDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kRingDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kRingWeight[8] = {0, 1, 2, 1, 0, -1, -2, -1};

constexpr int kDirections = 4;
constexpr int kChannels = 3;

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

void ringSums(const int ring[8][kChannels], int32_t out[kDirections][kChannels]) {
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 0; k < kChannels; ++k) out[d][k] = 0;
        for (int j = 0; j < 8; ++j) {
            const int w = kRingWeight[(j - d + 8) % 8];
            for (int k = 0; k < kChannels; ++k) out[d][k] += w * ring[j][k];
        }
    }
}

// The ring of (x, y): neighbours clamped to the picture's columns and rows,
// each read through the scaled bounds (one outside them reads as zero).
void computeSums(const PixelImage& picture, int32_t x, int32_t y, int32_t index,
                 int32_t out[kDirections][kChannels]) {
    // Unscaled pictures (the usual case) need no integer divisions.
    const bool unscaled = picture.scale == 1;
    const int32_t xLast = (unscaled ? picture.width : picture.width / picture.scale) - 1;
    const int32_t yLast = (unscaled ? picture.height : picture.height / picture.scale) - 1;
    int ring[8][kChannels];
    // Inside the picture and its bounds with a margin of one, with scale 1,
    // clamping changes nothing and every neighbour is a plain offset.
    const bool inner = unscaled && x >= 1 && y >= 1 && x + 1 <= xLast &&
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

// The words of pixel number index's entry holding these sums.
ECC200_ALWAYS_INLINE edgecache::Entry packEntry(const PixelImage& picture, int32_t index, const int32_t sums[kDirections][kChannels]) {
    uint64_t packed[kDirections];
    for (int d = 0; d < kDirections; ++d)
        packed[d] = static_cast<uint64_t>(sums[d][0] + edgecache::kSumBias) |
                    static_cast<uint64_t>(sums[d][1] + edgecache::kSumBias) << 11 |
                    static_cast<uint64_t>(sums[d][2] + edgecache::kSumBias) << 22;
    const uint64_t tag = edgecache::tagOf(picture, index);
    edgecache::Entry e{};
    for (int d = 1; d < kDirections; ++d) e.words[edgecache::kWordOfDirection[d]] = packed[d] | tag;
    for (int k = 0; k < kChannels; ++k)
        e.words[k] |= ((packed[0] >> (11 * k)) & edgecache::kSumMask) << edgecache::kSplitShift;
    return e;
}

void publishEntry(const PixelImage& picture, int32_t index, const edgecache::Entry& e) {
    EdgeCacheWord* words = edgecache::slotWords(picture, index);
    for (int k = 0; k < kEdgeCacheWordsPerSlot; ++k) words[k].store(e.words[k], std::memory_order_relaxed);
}

// The tag the words of a slot share, or 0 when they share none.
uint64_t sharedTag(const EdgeCacheWord* words) {
    const uint64_t tag = words[0].load(std::memory_order_relaxed) & ~kEdgeCacheDataMask;
    for (int k = 1; k < kEdgeCacheWordsPerSlot; ++k)
        if ((words[k].load(std::memory_order_relaxed) & ~kEdgeCacheDataMask) != tag) return 0;
    return tag;
}

}  // namespace

namespace edgecache {

Entry fillEntry(const PixelImage& picture, int32_t x, int32_t y, int32_t index) {
    int32_t sums[kDirections][kChannels];
    computeSums(picture, x, y, index, sums);
    const Entry e = packEntry(picture, index, sums);
    publishEntry(picture, index, e);
    return e;
}

}  // namespace edgecache

void edgeCacheStoreSums(const PixelImage& picture, int32_t index, const int32_t sums[4][3]) {
    publishEntry(picture, index, packEntry(picture, index, sums));
}

EdgeCacheCell edgeCacheLookup(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    EdgeCacheCell cell{};
    const int32_t i = edgecache::questionIndex(picture, x, y, mask);
    if (i < 0) return cell;
    const edgecache::Entry e = edgecache::entryAt(picture, x, y, i);
    const edgecache::Winners w = edgecache::pickWinners(e, mask);
    int32_t winner[3];
    edgecache::directionSums(e, w.code == 1 ? 0 : w.code == 2 ? 1 : w.code == 4 ? 2 : 3, winner);
    cell.testedMask = static_cast<uint8_t>(mask);
    cell.edgeDir = static_cast<uint8_t>(w.code);
    cell.scanDir = static_cast<uint8_t>(w.axisCode);
    cell.gradient.x = winner[0];
    cell.gradient.y = winner[1];
    cell.gradient.z = winner[2];
    cell.magnitude = colorNormalize(cell.gradient);
    return cell;
}

int64_t edgeCacheFilledCount(const PixelImage& picture) {
    const uint64_t epoch = static_cast<uint64_t>(picture.edgeEpoch) << kEdgeCacheEpochShift;
    constexpr uint64_t kEpochMask = static_cast<uint64_t>(kEdgeCacheEpochs - 1) << kEdgeCacheEpochShift;
    int64_t filled = 0;
    for (size_t i = 0; i < picture.edgeSlotCount; ++i) {
        const uint64_t tag = sharedTag(picture.edgeEntries + i * kEdgeCacheWordsPerSlot);
        if (tag != 0 && (tag & kEpochMask) == epoch) ++filled;
    }
    return filled;
}

bool edgeCacheHolds(const PixelImage& picture, int32_t x, int32_t y) {
    int mask = edgecache::kAllCodes;
    const int32_t i = edgecache::questionIndex(picture, x, y, mask);
    return i >= 0 && sharedTag(edgecache::slotWords(picture, i)) == edgecache::tagOf(picture, i);
}

}  // namespace ecc200
