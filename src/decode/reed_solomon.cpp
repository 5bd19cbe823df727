// Reed–Solomon block decoding: syndromes, Berlekamp–Massey, Chien search and Forney's formula.
#include "decode/reed_solomon.h"

#include "decode/galois_field.h"

namespace ecc200 {

namespace {

constexpr int kFieldSize = 255;
// Coefficients of the locator and its companions: degrees 0..nroots.
constexpr int kPolyLength = kRsMaxRoots + 1;

// Products x * 2^i for i = 0..68: one lookup per Horner step of the syndromes.
struct PowerProducts {
    uint8_t values[kPolyLength][256];
};

constexpr PowerProducts buildPowerProducts() {
    PowerProducts table{};
    for (int i = 0; i < kPolyLength; ++i) {
        for (int x = 1; x < 256; ++x) table.values[i][x] = gfExp[(gfLog[x] + i) % kFieldSize];
    }
    return table;
}

constexpr PowerProducts kPowerProducts = buildPowerProducts();

// syndromes[i] = R(2^i) for i = 1..nroots by Horner's rule, all of them in one pass over the
// block so that their chains run side by side; answers whether any is non-zero.
bool computeSyndromes(const uint8_t* block, int n, int nroots, uint8_t* syndromes) {
    for (int i = 1; i <= nroots; ++i) syndromes[i] = 0;
    for (int k = 0; k < n; ++k) {
        const uint8_t symbol = block[k];
        for (int i = 1; i <= nroots; ++i) {
            syndromes[i] = static_cast<uint8_t>(kPowerProducts.values[i][syndromes[i]] ^ symbol);
        }
    }
    bool any = false;
    for (int i = 1; i <= nroots; ++i) any = any || syndromes[i] != 0;
    return any;
}

// Berlekamp–Massey: fills lambda (kPolyLength coefficients) and answers the register length.
int findErrorLocator(const uint8_t* syndromes, int nroots, uint8_t* lambda) {
    uint8_t previous[kPolyLength] = {1};
    uint8_t next[kPolyLength];
    for (int i = 0; i < kPolyLength; ++i) lambda[i] = 0;
    lambda[0] = 1;
    int length = 0;
    for (int r = 1; r <= nroots; ++r) {
        uint8_t delta = 0;
        for (int i = 0; i < r; ++i) delta ^= gfMul(lambda[i], syndromes[r - i]);

        if (delta != 0) {
            next[0] = lambda[0];
            for (int i = 1; i <= nroots; ++i) {
                next[i] = static_cast<uint8_t>(lambda[i] ^ gfMul(delta, previous[i - 1]));
            }
            if (2 * length <= r - 1) {
                length = r - length;
                for (int i = 0; i <= nroots; ++i) previous[i] = gfDiv(lambda[i], delta);
                for (int i = 0; i <= nroots; ++i) lambda[i] = next[i];
                continue;
            }
            for (int i = 0; i <= nroots; ++i) lambda[i] = next[i];
        }
        // previous <- x * previous
        for (int i = nroots; i > 0; --i) previous[i] = previous[i - 1];
        previous[0] = 0;
    }
    return length;
}

uint8_t evaluateAtPower(const uint8_t* poly, int degree, int exponent) {
    uint8_t sum = 0;
    for (int j = 0; j <= degree; ++j) {
        if (poly[j] != 0) sum ^= gfExp[gfReduce(gfLog[poly[j]] + exponent * j)];
    }
    return sum;
}

}  // namespace

RsCodec createRsCodec(int nroots, int pad) {
    if (nroots < 0 || nroots > kRsMaxRoots || pad < 0 || pad >= kFieldSize - nroots) {
        return RsCodec{-1, 0};
    }
    return RsCodec{nroots, pad};
}

bool rsCodecValid(const RsCodec& codec) {
    return codec.nroots >= 0 && codec.nroots <= kRsMaxRoots && codec.pad >= 0 &&
           codec.pad < kFieldSize - codec.nroots;
}

int rsDecodeBlock(const RsCodec& codec, uint8_t* block, bool correctionAllowed) {
    if (!rsCodecValid(codec)) return -1;
    const int nroots = codec.nroots;
    const int pad = codec.pad;
    const int n = kFieldSize - pad;

    uint8_t syndromes[kPolyLength];
    if (!computeSyndromes(block, n, nroots, syndromes)) return 0;
    if (!correctionAllowed) return -1;

    uint8_t lambda[kPolyLength];
    const int length = findErrorLocator(syndromes, nroots, lambda);
    int degree = 0;
    for (int j = nroots; j > 0; --j) {
        if (lambda[j] != 0) {
            degree = j;
            break;
        }
    }
    // Non-zero syndromes need at least one error; a locator whose degree disagrees with the
    // register length, or that exceeds the capacity, has no trustworthy roots.
    if (degree == 0 || degree != length || 2 * degree > nroots) return -1;

    // Chien search: root 2^i marks an error at position i - 1 of the unshortened codeword.
    int roots[kRsMaxRoots];
    int found = 0;
    for (int i = 1; i <= kFieldSize && found < degree; ++i) {
        if (evaluateAtPower(lambda, degree, i) == 0) roots[found++] = i;
    }
    if (found < degree) return -1;

    // Error evaluator: syndrome polynomial times locator, modulo x^degree.
    uint8_t omega[kPolyLength];
    for (int i = 0; i < degree; ++i) {
        uint8_t sum = 0;
        for (int j = 0; j <= i; ++j) sum ^= gfMul(syndromes[i - j + 1], lambda[j]);
        omega[i] = sum;
    }

    // Forney: magnitude = omega(X^-1) / lambda'(X^-1); with first root 1 no further factor.
    int positions[kRsMaxRoots];
    uint8_t magnitudes[kRsMaxRoots];
    for (int r = 0; r < found; ++r) {
        const int i = roots[r];
        const int location = i - 1;
        if (location < pad) return -1;  // the shortened part is known to be zero
        const uint8_t num = evaluateAtPower(omega, degree - 1, i);
        uint8_t den = 0;
        for (int j = 1; j <= degree; j += 2) {
            if (lambda[j] != 0) den ^= gfExp[gfReduce(gfLog[lambda[j]] + i * (j - 1))];
        }
        if (num == 0 || den == 0) return -1;
        positions[r] = location - pad;
        magnitudes[r] = gfDiv(num, den);
    }

    for (int r = 0; r < found; ++r) block[positions[r]] ^= magnitudes[r];
    if (computeSyndromes(block, n, nroots, syndromes)) {
        for (int r = 0; r < found; ++r) block[positions[r]] ^= magnitudes[r];
        return -1;
    }
    return found;
}

}  // namespace ecc200
