#include <cstring>

#include "gs1/char_sets.h"
#include "gs1/code_lists.h"
#include "gs1/linter_functions.h"

namespace ecc200::gs1 {

namespace {

// The weights of the alphanumeric check pair, from the character next to the
// pair leftwards: the primes from 2 on.
constexpr int kPrimeWeights[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47,
                                 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113};
constexpr size_t kPrimeWeightCount = sizeof kPrimeWeights / sizeof kPrimeWeights[0];
// The check characters' alphabet (digits 2-9 and the capitals but I and O).
constexpr char kCheckAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

int cset82Value(char c) {
    const char* found = c != '\0' ? std::strchr(kCset82Order, c) : nullptr;
    return found ? static_cast<int>(found - kCset82Order) : -1;
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// The last digit makes the weighted sum (3 and 1 alternating, 3 on the digit
// next to it) a multiple of 10.
LintFault lintCsum(const char* s, size_t n) {
    if (n == 0) return lintFault(Gs1ErrorCode::componentLength, 0);
    int sum = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!isDigit(s[i])) return lintFault(Gs1ErrorCode::badCharacter, i);
        const size_t fromRight = n - 1 - i;  // 0 for the check digit
        sum += (s[i] - '0') * (fromRight % 2 == 1 ? 3 : 1);
    }
    return sum % 10 == 0 ? LintFault{} : lintFault(Gs1ErrorCode::checkDigit, n - 1);
}

// The last two characters encode the weighted sum of the others' CSET 82
// values modulo 1021, in base 32.
LintFault lintCsumalpha(const char* s, size_t n) {
    if (n < 2) return lintFault(Gs1ErrorCode::tooShortForCheck, 0);
    const size_t dataLength = n - 2;
    if (dataLength > kPrimeWeightCount) return lintFault(Gs1ErrorCode::checkCharacters, n - 2);
    int sum = 0;
    for (size_t i = 0; i < dataLength; ++i) {
        const int value = cset82Value(s[i]);
        if (value < 0) return lintFault(Gs1ErrorCode::badCharacter, i);
        sum += value * kPrimeWeights[dataLength - 1 - i];
    }
    sum %= 1021;
    const bool matches = s[n - 2] == kCheckAlphabet[sum / 32] && s[n - 1] == kCheckAlphabet[sum % 32];
    return matches ? LintFault{} : lintFault(Gs1ErrorCode::checkCharacters, n - 2);
}

// An IBAN: a country code, two check digits and up to 30 capitals and digits;
// moved to the end, the first four and read as a number with A = 10 ... Z = 35,
// the whole leaves 1 modulo 97.
LintFault lintIban(const char* s, size_t n) {
    if (n < 2 || !isCapital(s[0]) || !isCapital(s[1]) || !isCountryAlpha2(s[0], s[1]))
        return lintFault(Gs1ErrorCode::ibanCountry, 0);
    if (n < 5 || n > 34) return lintFault(Gs1ErrorCode::ibanFormat, 0);
    for (size_t i = 2; i < n; ++i) {
        const bool allowed = i < 4 ? isDigit(s[i]) : isDigit(s[i]) || isCapital(s[i]);
        if (!allowed) return lintFault(Gs1ErrorCode::ibanFormat, i);
    }
    int remainder = 0;
    for (size_t k = 0; k < n; ++k) {
        const char c = s[(k + 4) % n];
        if (isDigit(c)) {
            remainder = (remainder * 10 + (c - '0')) % 97;
        } else {
            remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
        }
    }
    return remainder == 1 ? LintFault{} : lintFault(Gs1ErrorCode::ibanCheck, 2);
}

}  // namespace ecc200::gs1
