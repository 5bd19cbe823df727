#include "gs1/char_sets.h"

#include <array>

namespace ecc200::gs1 {

namespace {

constexpr uint8_t bit(CharSet set) { return static_cast<uint8_t>(1u << static_cast<unsigned>(set)); }

constexpr std::array<uint8_t, 256> makeMembership() {
    std::array<uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] |= bit(CharSet::numeric) | bit(CharSet::cset39) | bit(CharSet::base64url);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] |= bit(CharSet::cset39) | bit(CharSet::base64url);
    for (int c = 'a'; c <= 'z'; ++c) table[c] |= bit(CharSet::base64url);
    table['#'] |= bit(CharSet::cset39);
    table['-'] |= bit(CharSet::cset39) | bit(CharSet::base64url);
    table['/'] |= bit(CharSet::cset39);
    table['_'] |= bit(CharSet::base64url);
    for (int i = 0; kCset82Order[i] != '\0'; ++i) table[static_cast<uint8_t>(kCset82Order[i])] |= bit(CharSet::cset82);
    return table;
}

constexpr std::array<uint8_t, 256> kMembership = makeMembership();

}  // namespace

bool inCharSet(CharSet set, uint8_t c) { return (kMembership[c] & bit(set)) != 0; }

size_t firstOutside(CharSet set, const char* s, size_t n) {
    const uint8_t mask = bit(set);
    for (size_t i = 0; i < n; ++i)
        if ((kMembership[static_cast<uint8_t>(s[i])] & mask) == 0) return i;
    return n;
}

bool allDigits(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!isDigit(s[i])) return false;
    return true;
}

}  // namespace ecc200::gs1
