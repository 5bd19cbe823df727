#include "gs1/char_sets.h"
#include "gs1/code_lists.h"
#include "gs1/linter_functions.h"

namespace ecc200::gs1 {

namespace {

// The value of a component of exactly three digits, -1 otherwise.
int threeDigits(const char* s, size_t n) { return n == 3 && allDigits(s, 3) ? digitsValue(s, 3) : -1; }

bool isCapitalOrDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z'); }

}  // namespace

LintFault lintIso3166(const char* s, size_t n) {
    return isCountryNumeric(threeDigits(s, n)) ? LintFault{} : lintFault(Gs1ErrorCode::badCountry, 0);
}

// A country or 999, which stands for several.
LintFault lintIso3166999(const char* s, size_t n) {
    const int code = threeDigits(s, n);
    return code == 999 || isCountryNumeric(code) ? LintFault{} : lintFault(Gs1ErrorCode::badCountry, 0);
}

LintFault lintIso3166alpha2(const char* s, size_t n) {
    return n == 2 && isCountryAlpha2(s[0], s[1]) ? LintFault{} : lintFault(Gs1ErrorCode::badCountry, 0);
}

LintFault lintIso4217(const char* s, size_t n) {
    return isCurrencyNumeric(threeDigits(s, n)) ? LintFault{} : lintFault(Gs1ErrorCode::badCurrency, 0);
}

// ISO/IEC 5218: 0 not known, 1 male, 2 female, 9 not applicable.
LintFault lintIso5218(const char* s, size_t n) {
    const bool known = n == 1 && (s[0] == '0' || s[0] == '1' || s[0] == '2' || s[0] == '9');
    return known ? LintFault{} : lintFault(Gs1ErrorCode::badSexCode, 0);
}

// The AIDC media types: 01 to 10 assigned, 80 to 99 for a company's own use.
LintFault lintMediatype(const char* s, size_t n) {
    const int code = n == 2 && allDigits(s, 2) ? digitsValue(s, 2) : -1;
    const bool known = (code >= 1 && code <= 10) || (code >= 80 && code <= 99);
    return known ? LintFault{} : lintFault(Gs1ErrorCode::badMediaType, 0);
}

// A package type code of UN/ECE Recommendation 21 has two capitals or digits.
// Whether the code is one the recommendation lists is not checked: its list
// is not at hand as data.
LintFault lintPackagetype(const char* s, size_t n) {
    const bool shaped = n == 2 && isCapitalOrDigit(s[0]) && isCapitalOrDigit(s[1]);
    return shaped ? LintFault{} : lintFault(Gs1ErrorCode::badPackageType, 0);
}

// The importer index of a UIC with extension: one of 0-9, A-Z, a-z, '-', '_'.
LintFault lintImporteridx(const char* s, size_t n) {
    const bool known = n == 1 && inCharSet(CharSet::base64url, static_cast<uint8_t>(s[0]));
    return known ? LintFault{} : lintFault(Gs1ErrorCode::badImporterIndex, 0);
}

}  // namespace ecc200::gs1
