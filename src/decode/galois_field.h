// GF(256) on x^8 + x^5 + x^3 + x^2 + 1 with generator 2, in exponent and logarithm tables.
#pragma once

#include <array>
#include <cstdint>

namespace ecc200 {

// Logarithm of zero: the exponent form of the zero element.
constexpr int kGfLogZero = 255;

struct GaloisTables {
    std::array<uint8_t, 256> exp{};  // exp[i] = 2^i for i < 255; exp[255] = 0
    std::array<uint8_t, 256> log{};  // log[x] for x = 1..255; log[0] = 255
};

constexpr GaloisTables buildGaloisTables() {
    GaloisTables tables;
    int value = 1;
    for (int i = 0; i < 255; ++i) {
        tables.exp[i] = static_cast<uint8_t>(value);
        tables.log[value] = static_cast<uint8_t>(i);
        value <<= 1;
        if (value & 0x100) value ^= 0x12D;
    }
    tables.exp[255] = 0;
    tables.log[0] = kGfLogZero;
    return tables;
}

inline constexpr GaloisTables kGaloisTables = buildGaloisTables();
inline constexpr const std::array<uint8_t, 256>& gfExp = kGaloisTables.exp;
inline constexpr const std::array<uint8_t, 256>& gfLog = kGaloisTables.log;

// An exponent sum or difference folded into 0..254; e may be any value above -255 * 255.
constexpr int gfReduce(int e) {
    e %= 255;
    return e < 0 ? e + 255 : e;
}

constexpr uint8_t gfMul(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0) return 0;
    return gfExp[gfReduce(gfLog[a] + gfLog[b])];
}

// a / b for b != 0.
constexpr uint8_t gfDiv(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0) return 0;
    return gfExp[gfReduce(gfLog[a] - gfLog[b])];
}

// 2^e for any integer e.
constexpr uint8_t gfPow2(int e) { return gfExp[gfReduce(e)]; }

}  // namespace ecc200
