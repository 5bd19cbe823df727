// The character sets of GS1 element values: digits, CSET 82 (the printable
// ASCII letters, digits and 20 symbols), CSET 39 (upper-case letters, digits
// and # - /) and the URL-safe base 64 alphabet.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ecc200::gs1 {

enum class CharSet : uint8_t { numeric, cset82, cset39, base64url };

bool inCharSet(CharSet set, uint8_t c);

// The index of the first byte of s[0, n) outside set, or n when there is none.
size_t firstOutside(CharSet set, const char* s, size_t n);

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether s[0, n) is all digits (true for n == 0).
bool allDigits(const char* s, size_t n);

// CSET 82 in its order: the values of the alphanumeric check characters.
inline constexpr char kCset82Order[] =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

}  // namespace ecc200::gs1
