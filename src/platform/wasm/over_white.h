// Alpha compositing on a white ground, as every picture loader of the library
// does it.
#pragma once

#include <cstdint>

namespace ecc200 {

// One 8-bit channel of colour c with opacity a (0-255) over white, rounded.
inline uint8_t overWhite(unsigned c, unsigned a) {
    return static_cast<uint8_t>((c * a + 255u * (255u - a) + 127u) / 255u);
}

}  // namespace ecc200
