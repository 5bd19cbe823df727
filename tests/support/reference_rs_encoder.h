// Test-side Reed–Solomon encoder for the ECC 200 code, written independently of the decoder:
// field products by shift and add on 0x12D, the generator built from its roots 2^1..2^n.
#pragma once

#include <cstdint>
#include <vector>

namespace ecc200::testing {

inline uint8_t slowGfMul(uint8_t a, uint8_t b) {
    int product = 0;
    int x = a;
    for (int bit = 0; bit < 8; ++bit) {
        if (b & (1 << bit)) product ^= x;
        x <<= 1;
        if (x & 0x100) x ^= 0x12D;
    }
    return static_cast<uint8_t>(product);
}

inline uint8_t slowGfPow2(int e) {
    uint8_t v = 1;
    for (int i = 0; i < e; ++i) v = slowGfMul(v, 2);
    return v;
}

// Coefficients of prod (x - 2^i) for i in [first, last], highest power first.
inline std::vector<uint8_t> rootsPolynomial(int first, int last) {
    std::vector<uint8_t> poly{1};
    for (int i = first; i <= last; ++i) {
        const uint8_t root = slowGfPow2(i);
        std::vector<uint8_t> next(poly.size() + 1, 0);
        for (size_t k = 0; k < poly.size(); ++k) {
            next[k] ^= poly[k];
            next[k + 1] ^= slowGfMul(poly[k], root);
        }
        poly = next;
    }
    return poly;
}

// The check symbols of data for nroots roots: data * x^nroots mod generator.
inline std::vector<uint8_t> rsCheckSymbols(const std::vector<uint8_t>& data, int nroots) {
    const std::vector<uint8_t> generator = rootsPolynomial(1, nroots);
    std::vector<uint8_t> remainder(data);
    remainder.resize(data.size() + nroots, 0);
    for (size_t k = 0; k < data.size(); ++k) {
        const uint8_t factor = remainder[k];
        if (factor == 0) continue;
        for (size_t j = 0; j < generator.size(); ++j) remainder[k + j] ^= slowGfMul(generator[j], factor);
    }
    return std::vector<uint8_t>(remainder.end() - nroots, remainder.end());
}

// R(2^i), highest power first.
inline uint8_t slowSyndrome(const std::vector<uint8_t>& block, int i) {
    const uint8_t x = slowGfPow2(i);
    uint8_t s = 0;
    for (uint8_t symbol : block) s = static_cast<uint8_t>(slowGfMul(s, x) ^ symbol);
    return s;
}

}  // namespace ecc200::testing
