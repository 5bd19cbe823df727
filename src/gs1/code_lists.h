// ISO 3166-1 country codes and ISO 4217 currency codes, generated from
// Debian's iso-codes at build time (code_lists.cpp in the build tree).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ecc200::gs1 {

extern const uint16_t kCountryNumericCodes[];  // ascending
extern const size_t kCountryNumericCodeCount;
extern const char kCountryAlpha2Codes[][3];    // ascending
extern const size_t kCountryAlpha2CodeCount;
extern const uint16_t kCurrencyNumericCodes[];  // ascending
extern const size_t kCurrencyNumericCodeCount;

bool isCountryNumeric(int code);
bool isCountryAlpha2(char first, char second);
bool isCurrencyNumeric(int code);

}  // namespace ecc200::gs1
