#include <algorithm>
#include <cstring>

#include "gs1/code_lists.h"

namespace ecc200::gs1 {

namespace {

// (A comparison of our own, so that the search's code stays out of the
// shared library's exports.)
bool listed(const uint16_t* codes, size_t count, int code) {
    const uint16_t* end = codes + count;
    const uint16_t* found = std::lower_bound(codes, end, code, [](uint16_t a, int b) { return a < b; });
    return found != end && *found == code;
}

}  // namespace

bool isCountryNumeric(int code) { return listed(kCountryNumericCodes, kCountryNumericCodeCount, code); }

bool isCountryAlpha2(char first, char second) {
    const char key[3] = {first, second, '\0'};
    const char(*end)[3] = kCountryAlpha2Codes + kCountryAlpha2CodeCount;
    const char(*found)[3] = std::lower_bound(kCountryAlpha2Codes, end, key,
                                             [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return found != end && std::strcmp(*found, key) == 0;
}

bool isCurrencyNumeric(int code) { return listed(kCurrencyNumericCodes, kCurrencyNumericCodeCount, code); }

}  // namespace ecc200::gs1
