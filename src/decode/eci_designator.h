// The codewords that follow an ECI character (241) and the ECI number they carry.
#pragma once

#include <cstdint>

namespace ecc200 {

constexpr int32_t kInvalidEci = -1;

// Designator codewords, told by the first of them: 1 to 127 stand alone, 128 to 191 open a
// pair, 192 and above a triple. No ECI number is written with 0 or 255 first; such a
// codeword is taken as a designator of its own rather than as data.
inline int eciDesignatorLength(int first) {
    if (first >= 128 && first <= 191) return 2;
    if (first >= 192 && first <= 254) return 3;
    return 1;
}

// The ECI number (0 to 999999) of the designator codewords c[0 .. length - 1], length as
// eciDesignatorLength(c[0]); kInvalidEci when they name none: a first codeword of 0 or 255,
// a later one outside 1 to 254, or a number above 999999.
inline int32_t eciDesignatorValue(const uint8_t* c, int length) {
    const auto inner = [](int codeword) { return codeword >= 1 && codeword <= 254; };
    int32_t value;
    if (length == 1) {
        if (c[0] == 0 || c[0] == 255) return kInvalidEci;
        value = c[0] - 1;
    } else if (length == 2) {
        if (!inner(c[1])) return kInvalidEci;
        value = (c[0] - 128) * 254 + (c[1] - 1) + 127;
    } else {
        if (!inner(c[1]) || !inner(c[2])) return kInvalidEci;
        value = (c[0] - 192) * 64516 + (c[1] - 1) * 254 + (c[2] - 1) + 16383;
    }
    return value <= 999999 ? value : kInvalidEci;
}

}  // namespace ecc200
