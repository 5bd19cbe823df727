#include <string_view>

#include "gs1/char_sets.h"
#include "gs1/linter_functions.h"

namespace ecc200::gs1 {

namespace {

// The shortest GS1 Company Prefix has four digits. Which length a prefix
// really has comes from GS1's table of prefix lengths, which this library
// does not have: beyond the first four digits nothing is checked.
constexpr size_t kShortestCompanyPrefix = 4;

LintFault checkCompanyPrefix(const char* s, size_t n, size_t start) {
    if (n < start + kShortestCompanyPrefix) return lintFault(Gs1ErrorCode::companyPrefixShort, 0);
    for (size_t i = start; i < start + kShortestCompanyPrefix; ++i)
        if (!isDigit(s[i])) return lintFault(Gs1ErrorCode::companyPrefixDigits, i);
    return {};
}

bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// s[0, n) against the ten-digit limit (both of ten digits).
LintFault checkTenDigitsAtMost(const char* s, size_t n, const char* limit, Gs1ErrorCode code) {
    if (n != 10 || !allDigits(s, n)) return lintFault(Gs1ErrorCode::componentLength, 0);
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != limit[i]) return s[i] < limit[i] ? LintFault{} : lintFault(code, 0);
    }
    return {};
}

LintFault oneOf(const char* s, size_t n, const char* allowed, Gs1ErrorCode code) {
    if (n != 1) return lintFault(code, 0);
    for (const char* a = allowed; *a != '\0'; ++a)
        if (s[0] == *a) return {};
    return lintFault(code, 0);
}

}  // namespace

LintFault lintGcppos1(const char* s, size_t n) { return checkCompanyPrefix(s, n, 0); }

LintFault lintGcppos2(const char* s, size_t n) { return checkCompanyPrefix(s, n, 1); }

LintFault lintNonzero(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] != '0') return {};
    return lintFault(Gs1ErrorCode::zeroValue, 0);
}

LintFault lintZero(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] != '0') return lintFault(Gs1ErrorCode::notZero, i);
    return n > 0 ? LintFault{} : lintFault(Gs1ErrorCode::notZero, 0);
}

LintFault lintYesno(const char* s, size_t n) { return oneOf(s, n, "01", Gs1ErrorCode::notYesNo); }

LintFault lintWinding(const char* s, size_t n) { return oneOf(s, n, "019", Gs1ErrorCode::badWinding); }

LintFault lintHyphen(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (s[i] != '-') return lintFault(Gs1ErrorCode::notHyphens, i);
    return {};
}

// The piece number and the total, halves of equal length: neither 0, the
// piece no greater than the total.
LintFault lintPieceoftotal(const char* s, size_t n) {
    if (n == 0 || n % 2 != 0 || n > 18 || !allDigits(s, n)) return lintFault(Gs1ErrorCode::componentLength, 0);
    const size_t half = n / 2;
    // Equal lengths compare as numbers when compared as text.
    const std::string_view piece(s, half), total(s + half, half);
    if (piece.find_first_not_of('0') == std::string_view::npos) return lintFault(Gs1ErrorCode::pieceZero, 0);
    if (total.find_first_not_of('0') == std::string_view::npos) return lintFault(Gs1ErrorCode::totalZero, half);
    return piece <= total ? LintFault{} : lintFault(Gs1ErrorCode::pieceAboveTotal, 0);
}

// "<pos>/<end>": two numbers without leading zeros, pos no greater than end.
LintFault lintPosinseqslash(const char* s, size_t n) {
    const std::string_view text(s, n);
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == n) return lintFault(Gs1ErrorCode::sequenceFormat, 0);
    const std::string_view pos = text.substr(0, slash), end = text.substr(slash + 1);
    if (!allDigits(pos.data(), pos.size()) || !allDigits(end.data(), end.size()))
        return lintFault(Gs1ErrorCode::sequenceFormat, 0);
    if (pos[0] == '0') return lintFault(Gs1ErrorCode::sequenceZeroPrefix, 0);
    if (end[0] == '0') return lintFault(Gs1ErrorCode::sequenceZeroPrefix, slash + 1);
    const bool inOrder = pos.size() != end.size() ? pos.size() < end.size() : pos <= end;
    return inOrder ? LintFault{} : lintFault(Gs1ErrorCode::sequenceAboveEnd, 0);
}

LintFault lintNozeroprefix(const char* s, size_t n) {
    return n > 1 && s[0] == '0' ? lintFault(Gs1ErrorCode::leadingZero, 0) : LintFault{};
}

LintFault lintHasnondigit(const char* s, size_t n) {
    return allDigits(s, n) ? lintFault(Gs1ErrorCode::onlyDigits, 0) : LintFault{};
}

LintFault lintPcenc(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (s[i] != '%') continue;
        if (i + 2 >= n || !isHexDigit(s[i + 1]) || !isHexDigit(s[i + 2]))
            return lintFault(Gs1ErrorCode::badPercentEncoding, i);
        i += 2;
    }
    return {};
}

// Latitude + 90 and longitude + 180 degrees in units of 10^-7 degree.
LintFault lintLatitude(const char* s, size_t n) {
    return checkTenDigitsAtMost(s, n, "1800000000", Gs1ErrorCode::latitudeRange);
}

LintFault lintLongitude(const char* s, size_t n) {
    return checkTenDigitsAtMost(s, n, "3600000000", Gs1ErrorCode::longitudeRange);
}

}  // namespace ecc200::gs1
