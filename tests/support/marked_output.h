// A caller's output buffer and length filled with markers, so that a test can
// tell whether a decode call wrote anything.
#pragma once

#include <cstring>

#include "ecc200.h"

namespace ecc200::testing {

struct MarkedOutput {
    static constexpr unsigned char kByteMarker = 0x5C;
    static constexpr int kLengthMarker = -777;

    unsigned char bytes[ECC200_MAX_MESSAGE];
    int length = kLengthMarker;

    MarkedOutput() { std::memset(bytes, kByteMarker, sizeof bytes); }

    bool untouched() const {
        if (length != kLengthMarker) return false;
        for (unsigned char b : bytes)
            if (b != kByteMarker) return false;
        return true;
    }
};

}  // namespace ecc200::testing
