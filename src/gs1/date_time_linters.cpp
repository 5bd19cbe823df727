#include "gs1/char_sets.h"
#include "gs1/linter_functions.h"

namespace ecc200::gs1 {

namespace {

// The component must be exactly length digits.
LintFault expectDigits(const char* s, size_t n, size_t length) {
    if (n != length) return lintFault(Gs1ErrorCode::componentLength, 0);
    for (size_t i = 0; i < n; ++i)
        if (!isDigit(s[i])) return lintFault(Gs1ErrorCode::badCharacter, i);
    return {};
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

LintFault checkDigitsBelow(const char* s, size_t n, int limit, Gs1ErrorCode code) {
    LintFault fault = expectDigits(s, n, 2);
    if (fault.code != Gs1ErrorCode::none) return fault;
    return digitsValue(s, 2) < limit ? LintFault{} : lintFault(code, 0);
}

}  // namespace

int digitsValue(const char* s, size_t n) {
    int value = 0;
    for (size_t i = 0; i < n; ++i) value = value * 10 + (s[i] - '0');
    return value;
}

bool isDate(int year, int month, int day, bool dayZeroAllowed) {
    static const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return false;
    const int last = kDaysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    return (day == 0 && dayZeroAllowed) || (day >= 1 && day <= last);
}

// Two-digit years lie within 49 years behind and 50 ahead of the present,
// a window in which a year divisible by 4 is a leap year (2000 was one;
// 1900 and 2100 lie outside any such window of this century): 2000 + YY
// answers every question of a day in February alike.
LintFault checkYymmdd(const char* s, size_t n, bool dayZeroAllowed) {
    LintFault fault = expectDigits(s, n, 6);
    if (fault.code != Gs1ErrorCode::none) return fault;
    const int year = 2000 + digitsValue(s, 2);
    const int month = digitsValue(s + 2, 2);
    if (month < 1 || month > 12) return lintFault(Gs1ErrorCode::badMonth, 2);
    if (!isDate(year, month, digitsValue(s + 4, 2), dayZeroAllowed)) return lintFault(Gs1ErrorCode::badDay, 4);
    return {};
}

LintFault lintYymmd0(const char* s, size_t n) { return checkYymmdd(s, n, true); }

LintFault lintYymmdd(const char* s, size_t n) { return checkYymmdd(s, n, false); }

LintFault lintYyyymmdd(const char* s, size_t n) {
    LintFault fault = expectDigits(s, n, 8);
    if (fault.code != Gs1ErrorCode::none) return fault;
    const int month = digitsValue(s + 4, 2);
    if (month < 1 || month > 12) return lintFault(Gs1ErrorCode::badMonth, 4);
    if (!isDate(digitsValue(s, 4), month, digitsValue(s + 6, 2), false)) return lintFault(Gs1ErrorCode::badDay, 6);
    return {};
}

LintFault lintHh(const char* s, size_t n) { return checkDigitsBelow(s, n, 24, Gs1ErrorCode::badHour); }

LintFault lintMi(const char* s, size_t n) { return checkDigitsBelow(s, n, 60, Gs1ErrorCode::badMinute); }

LintFault lintSs(const char* s, size_t n) { return checkDigitsBelow(s, n, 60, Gs1ErrorCode::badSecond); }

LintFault lintHhmi(const char* s, size_t n) {
    if (n != 4) return lintFault(Gs1ErrorCode::componentLength, 0);
    LintFault fault = lintHh(s, 2);
    if (fault.code != Gs1ErrorCode::none) return fault;
    fault = lintMi(s + 2, 2);
    if (fault.code != Gs1ErrorCode::none) fault.offset += 2;
    return fault;
}

}  // namespace ecc200::gs1
