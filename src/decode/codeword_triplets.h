// The packing shared by C40, Text and X12: two codewords carry three values below 40.
#pragma once

#include <cstdint>

#include "decode/encodation_schemes.h"

namespace ecc200 {

// True when a pair of codewords starts at pos. Otherwise the segment ends and pos is where
// decoding goes on: past an unlatch, or at the single codeword left for ASCII.
inline bool tripletPairFollows(const uint8_t* code, int& pos, int end) {
    if (pos < end && code[pos] == cwUnlatch) {
        ++pos;
        return false;
    }
    return end - pos >= 2;
}

// The three values of the pair c1, c2; false for the one pair (0, 0) that packs no value.
inline bool unpackTriplet(int c1, int c2, int (&values)[3]) {
    const int packed = 256 * c1 + c2 - 1;
    if (packed < 0) return false;
    values[0] = packed / 1600;
    values[1] = (packed / 40) % 40;
    values[2] = packed % 40;
    return true;
}

}  // namespace ecc200
