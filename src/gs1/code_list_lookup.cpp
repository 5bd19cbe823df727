#include <algorithm>
#include <cstring>

#include "gs1/code_lists.h"

namespace ecc200::gs1 {

bool isCountryNumeric(int code) {
    return std::binary_search(kCountryNumericCodes, kCountryNumericCodes + kCountryNumericCodeCount, code);
}

bool isCountryAlpha2(char first, char second) {
    const char key[3] = {first, second, '\0'};
    const char(*end)[3] = kCountryAlpha2Codes + kCountryAlpha2CodeCount;
    const char(*found)[3] = std::lower_bound(kCountryAlpha2Codes, end, key,
                                             [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return found != end && std::strcmp(*found, key) == 0;
}

bool isCurrencyNumeric(int code) {
    return std::binary_search(kCurrencyNumericCodes, kCurrencyNumericCodes + kCurrencyNumericCodeCount, code);
}

}  // namespace ecc200::gs1
