// The linters one by one (runLinter dispatches to them). Each takes the
// component s[0, n) and answers a fault with code none when it passes.
#pragma once

#include <cstddef>

#include "gs1/linters.h"

namespace ecc200::gs1 {

inline LintFault lintFault(Gs1ErrorCode code, size_t offset) {
    return LintFault{code, static_cast<uint32_t>(offset)};
}

// The value of the n digits at s (no more than 9).
int digitsValue(const char* s, size_t n);

// Whether year-month-day is a date (day 0 too when dayZeroAllowed); year is
// the full year.
bool isDate(int year, int month, int day, bool dayZeroAllowed);
// A date as YYMMDD: the fault of its month or day, code none when it is one.
LintFault checkYymmdd(const char* s, size_t n, bool dayZeroAllowed);

// Dates and times.
LintFault lintYymmd0(const char* s, size_t n);
LintFault lintYymmdd(const char* s, size_t n);
LintFault lintYyyymmdd(const char* s, size_t n);
LintFault lintHh(const char* s, size_t n);
LintFault lintMi(const char* s, size_t n);
LintFault lintSs(const char* s, size_t n);
LintFault lintHhmi(const char* s, size_t n);

// Check digits and characters.
LintFault lintCsum(const char* s, size_t n);
LintFault lintCsumalpha(const char* s, size_t n);
LintFault lintIban(const char* s, size_t n);

// Code lists.
LintFault lintIso3166(const char* s, size_t n);
LintFault lintIso3166999(const char* s, size_t n);
LintFault lintIso3166alpha2(const char* s, size_t n);
LintFault lintIso4217(const char* s, size_t n);
LintFault lintIso5218(const char* s, size_t n);
LintFault lintMediatype(const char* s, size_t n);
LintFault lintPackagetype(const char* s, size_t n);
LintFault lintImporteridx(const char* s, size_t n);

// Digits, flags and formats.
LintFault lintNonzero(const char* s, size_t n);
LintFault lintZero(const char* s, size_t n);
LintFault lintYesno(const char* s, size_t n);
LintFault lintHyphen(const char* s, size_t n);
LintFault lintWinding(const char* s, size_t n);
LintFault lintPieceoftotal(const char* s, size_t n);
LintFault lintPosinseqslash(const char* s, size_t n);
LintFault lintNozeroprefix(const char* s, size_t n);
LintFault lintHasnondigit(const char* s, size_t n);
LintFault lintPcenc(const char* s, size_t n);
LintFault lintLatitude(const char* s, size_t n);
LintFault lintLongitude(const char* s, size_t n);
LintFault lintGcppos1(const char* s, size_t n);
LintFault lintGcppos2(const char* s, size_t n);

// North American coupon codes.
LintFault lintCouponcode(const char* s, size_t n);
LintFault lintCouponposoffer(const char* s, size_t n);

}  // namespace ecc200::gs1
