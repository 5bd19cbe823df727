// Which families of symbol sizes a search tries, as bits; the values are those of
// ECC200_SIZES_* in the public header.
#pragma once

#include <cstdint>

namespace ecc200 {

enum SizeFamily : uint32_t {
    sizeFamilySquare = 1,     // ISO/IEC 16022 squares, 10x10 to 144x144
    sizeFamilyRectangle = 2,  // ISO/IEC 16022 rectangles, 8x18 to 16x48
    sizeFamilyDmre = 4,       // ISO/IEC 21471 rectangular extensions, 8x48 to 26x64
};

// The thirty ISO/IEC 16022 sizes: what the exact search tries.
constexpr uint32_t kExactSizeFamilies = sizeFamilySquare | sizeFamilyRectangle;
constexpr uint32_t kAllSizeFamilies = kExactSizeFamilies | sizeFamilyDmre;

}  // namespace ecc200
