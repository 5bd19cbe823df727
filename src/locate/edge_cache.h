// Per-pixel colour-gradient analysis, computed once and reused.
//
// A pixel's entry holds the channel sums of all four directions, filled by
// the first question about the pixel; every answer is then worked out from
// those sums for the question asked. An answer is thus a function of the
// pixels, the position and the mask alone, whatever was asked before, and the
// cache can be shared by threads searching one picture.
//
// The cache once kept only the latest answer per pixel and served a later
// question from it when a fresh one could not differ in edgeDir, magnitude
// and gradient; testedMask and scanDir then came from the earlier question.
// No caller reads those two of such an answer: a seed asks 15 (never served
// from another question), the tracer's probe asks 10 and reads edgeDir,
// scanDir and magnitude (served from a 15 answer only when its winner is an
// axis code, which is then also the axis winner), and a single code's answer
// is read for magnitude and gradient only. So answers computed afresh give
// the same results (the edge cache tests check this against a model of the
// old rules).
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/color.h"
#include "geometry/vec2.h"
#include "image/pixel_image.h"

namespace ecc200 {

// The answer to one question about a pixel.
struct EdgeCacheCell {
    uint8_t testedMask;  // the direction codes asked; 0 for the empty answer
    uint8_t edgeDir;     // strongest code among those asked (1, 2, 4 or 8)
    uint8_t scanDir;     // strongest axis code asked (2 or 8), 0 if none
    double magnitude;    // gradient length of edgeDir; -1 when below 1e-6
    ColorVec gradient;   // unit gradient of edgeDir (all zero when degenerate)
};

// The same answer without the colour direction, for callers that compare
// strengths only.
struct EdgeStrength {
    uint8_t edgeDir;
    uint8_t scanDir;
    double magnitude;
};

// Direction codes: 1 lower right, 2 right, 4 upper right, 8 up. A pixel
// outside the scaled bounds, or a mask without any of the four codes, gets
// the all-zero answer and fills nothing.
EdgeCacheCell edgeCacheLookup(const PixelImage& picture, int32_t x, int32_t y, int mask);
inline EdgeStrength edgeCacheStrength(const PixelImage& picture, int32_t x, int32_t y, int mask);
// The magnitude of edgeCacheLookup's answer.
ECC200_ALWAYS_INLINE double edgeCacheMagnitude(const PixelImage& picture, int32_t x, int32_t y, int mask);

// Fills the entry of pixel number index with the channel sums of the four
// directions (index 0..3 for codes 1, 2, 4, 8; each sum within +-1020), as a
// lookup does when it first meets the pixel.
void edgeCacheStoreSums(const PixelImage& picture, int32_t index, const int32_t sums[4][3]);

// Entries the table holds now (a pixel's entry is filled once while no other
// pixel of its slot takes the slot).
int64_t edgeCacheFilledCount(const PixelImage& picture);
// Whether the table holds the entry of (x, y) now; false outside the bounds.
bool edgeCacheHolds(const PixelImage& picture, int32_t x, int32_t y);

// A hint that (x, y) will be asked about soon: starts loading its entry and,
// while the entry is not filled, the three picture rows its gradient reads.
// Changes nothing and answers nothing; a pixel outside the bounds is ignored.
inline void edgeCachePrefetch(const PixelImage& picture, int32_t x, int32_t y) {
#if defined(__GNUC__)
    const int32_t i = pixelIndex(picture, x, y);
    if (i < 0) return;
    const size_t n = static_cast<size_t>(i);
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (n >= count) return;
    __builtin_prefetch(picture.edgeEntries + static_cast<size_t>(n & picture.edgeSlotMask) * kEdgeCacheWordsPerSlot);
    const size_t row = static_cast<size_t>(picture.width) * 3;
    const uint8_t* centre = picture.pixels + n * 3;
    __builtin_prefetch(centre);
    if (n >= static_cast<size_t>(picture.width)) __builtin_prefetch(centre - row);
    if (n + picture.width < count) __builtin_prefetch(centre + row);
#else
    (void)picture;
    (void)x;
    (void)y;
#endif
}

// The lookups' common part, inline because the search asks millions of
// questions and nearly all of them find their entry filled.
namespace edgecache {

// One entry as read: its three words, tags included.
struct Entry {
    uint64_t words[kEdgeCacheWordsPerSlot];
};

constexpr int kAllCodes = 15;
constexpr int32_t kSumBias = 1024;
constexpr uint64_t kSumMask = 0x7ff;
constexpr int kSplitShift = 33;

// The word holding all of direction d (0..3), or -1 for direction 0, the
// lower-right diagonal, whose channel k sits in word k: the axes (asked alone
// and together by the tracer) and the upper-right diagonal read one word
// each.
constexpr int kWordOfDirection[4] = {-1, 0, 2, 1};

inline EdgeCacheWord* slotWords(const PixelImage& picture, int32_t index) {
    const size_t slot = static_cast<uint32_t>(index) & picture.edgeSlotMask;
    return picture.edgeEntries + slot * kEdgeCacheWordsPerSlot;
}

// The tag and epoch bits of pixel number index's words now.
inline uint64_t tagOf(const PixelImage& picture, int32_t index) {
    return ((static_cast<uint64_t>(static_cast<uint32_t>(index) >> picture.edgeTagShift) + 1)
            << kEdgeCachePixelTagShift) |
           static_cast<uint64_t>(picture.edgeEpoch) << kEdgeCacheEpochShift;
}

inline bool wordHolds(uint64_t word, uint64_t tag) { return ((word ^ tag) & ~kEdgeCacheDataMask) == 0; }

// Computes and publishes the entry of (x, y), pixel number index.
Entry fillEntry(const PixelImage& picture, int32_t x, int32_t y, int32_t index);

// The pixel number for a question, or -1 when its answer is the empty one;
// mask keeps only the direction codes.
inline int32_t questionIndex(const PixelImage& picture, int32_t x, int32_t y, int& mask) {
    mask &= kAllCodes;
    if (mask == 0) return -1;
    const int32_t i = pixelIndex(picture, x, y);
    if (i < 0) return -1;
    const uint64_t count = static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
    if (static_cast<uint64_t>(i) >= count) return -1;
    return i;
}

// Each word is read on its own: one that names the pixel holds its values,
// whatever the other words of the slot hold.
inline Entry entryAt(const PixelImage& picture, int32_t x, int32_t y, int32_t index) {
    const EdgeCacheWord* w = slotWords(picture, index);
    const uint64_t tag = tagOf(picture, index);
    const Entry e{{w[0].load(std::memory_order_relaxed), w[1].load(std::memory_order_relaxed),
                   w[2].load(std::memory_order_relaxed)}};
    if (!wordHolds((e.words[0] ^ tag) | (e.words[1] ^ tag) | (e.words[2] ^ tag), 0))
        return fillEntry(picture, x, y, index);
    return e;
}

// Channel sums of direction d (0..3).
inline void directionSums(const Entry& e, int d, int32_t out[3]) {
    const int word = kWordOfDirection[d];
    if (word < 0) {
        for (int k = 0; k < 3; ++k)
            out[k] = static_cast<int32_t>((e.words[k] >> kSplitShift) & kSumMask) - kSumBias;
        return;
    }
    const uint64_t w = e.words[word];
    out[0] = static_cast<int32_t>(w & kSumMask) - kSumBias;
    out[1] = static_cast<int32_t>((w >> 11) & kSumMask) - kSumBias;
    out[2] = static_cast<int32_t>((w >> 22) & kSumMask) - kSumBias;
}

inline int64_t squaredLength(const int32_t s[3]) {
    return static_cast<int64_t>(s[0]) * s[0] + static_cast<int64_t>(s[1]) * s[1] +
           static_cast<int64_t>(s[2]) * s[2];
}

struct Winners {
    int code;
    int axisCode;
    int64_t value;  // squared length of the winner
};

// The strongest code of the mask, ties to the code that comes first in the
// order 1, 2, 4, 8; likewise the strongest axis code (2 or 8).
inline Winners pickWinners(const Entry& e, int mask) {
    Winners w{0, 0, 0};
    if ((mask & (mask - 1)) == 0) {
        // A single code, as the trails and the probe's neighbours ask.
        const int d = mask == 1 ? 0 : mask == 2 ? 1 : mask == 4 ? 2 : 3;
        int32_t s[3];
        directionSums(e, d, s);
        w.code = mask;
        w.axisCode = (mask == 2 || mask == 8) ? mask : 0;
        w.value = squaredLength(s);
        return w;
    }
    int64_t axisValue = 0;
    for (int d = 0; d < 4; ++d) {
        const int code = 1 << d;
        if (!(mask & code)) continue;
        int32_t s[3];
        directionSums(e, d, s);
        const int64_t v = squaredLength(s);
        if ((code == 2 || code == 8) && (w.axisCode == 0 || v > axisValue)) {
            w.axisCode = code;
            axisValue = v;
        }
        if (w.code == 0 || v > w.value) {
            w.code = code;
            w.value = v;
        }
    }
    return w;
}

// Squared length of direction d (0..3) of entry index, reading only the word
// of that direction when the entry is filled: what pickWinners finds for the
// single code 1 << d.
inline int64_t directionSquaredAt(const PixelImage& picture, int32_t x, int32_t y, int32_t index,
                                  int d) {
    const int word = kWordOfDirection[d];
    Entry e{};
    if (word < 0) {
        e = entryAt(picture, x, y, index);
    } else {
        e.words[word] = slotWords(picture, index)[word].load(std::memory_order_relaxed);
        if (!wordHolds(e.words[word], tagOf(picture, index))) e = fillEntry(picture, x, y, index);
    }
    int32_t s[3];
    directionSums(e, d, s);
    return squaredLength(s);
}

// Squared lengths of the two axis directions (codes 2 and 8) of entry index,
// reading only their two words when the entry is filled.
inline void axisSquaredAt(const PixelImage& picture, int32_t x, int32_t y, int32_t index,
                          int64_t& right, int64_t& up) {
    const EdgeCacheWord* w = slotWords(picture, index);
    const uint64_t tag = tagOf(picture, index);
    Entry e{};
    e.words[kWordOfDirection[1]] = w[kWordOfDirection[1]].load(std::memory_order_relaxed);
    e.words[kWordOfDirection[3]] = w[kWordOfDirection[3]].load(std::memory_order_relaxed);
    if (!wordHolds((e.words[kWordOfDirection[1]] ^ tag) | (e.words[kWordOfDirection[3]] ^ tag), 0))
        e = fillEntry(picture, x, y, index);
    int32_t s[3];
    directionSums(e, 1, s);
    right = squaredLength(s);
    directionSums(e, 3, s);
    up = squaredLength(s);
}

// The length colorNormalize gives for integer channel sums: their squares
// and the sum of those are exact in double, so the length is the square root
// of the integer squared length, and below 1e-6 only when that is 0.
inline double lengthOf(int64_t squared) {
    return squared == 0 ? -1.0 : std::sqrt(static_cast<double>(squared));
}

}  // namespace edgecache

inline EdgeStrength edgeCacheStrength(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    EdgeStrength strength{0, 0, 0.0};
    const int32_t i = edgecache::questionIndex(picture, x, y, mask);
    if (i < 0) return strength;
    const edgecache::Winners w = edgecache::pickWinners(edgecache::entryAt(picture, x, y, i), mask);
    strength.edgeDir = static_cast<uint8_t>(w.code);
    strength.scanDir = static_cast<uint8_t>(w.axisCode);
    strength.magnitude = edgecache::lengthOf(w.value);
    return strength;
}

ECC200_ALWAYS_INLINE double edgeCacheMagnitude(const PixelImage& picture, int32_t x, int32_t y, int mask) {
    int codes = mask;
    const int32_t i = edgecache::questionIndex(picture, x, y, codes);
    if (i < 0) return 0.0;
    if ((codes & (codes - 1)) == 0) {
        // A single code, as the edge steps ask of their neighbours: its word alone.
        const int d = codes == 1 ? 0 : codes == 2 ? 1 : codes == 4 ? 2 : 3;
        return edgecache::lengthOf(edgecache::directionSquaredAt(picture, x, y, i, d));
    }
    return edgecache::lengthOf(edgecache::pickWinners(edgecache::entryAt(picture, x, y, i), codes).value);
}

}  // namespace ecc200
