#include "gs1/linter_functions.h"

namespace ecc200::gs1 {

LintFault runLinter(Linter linter, const char* s, size_t n) {
    switch (linter) {
        case Linter::none: return {};
        case Linter::couponcode: return lintCouponcode(s, n);
        case Linter::couponposoffer: return lintCouponposoffer(s, n);
        case Linter::csum: return lintCsum(s, n);
        case Linter::csumalpha: return lintCsumalpha(s, n);
        case Linter::gcppos1: return lintGcppos1(s, n);
        case Linter::gcppos2: return lintGcppos2(s, n);
        case Linter::hasnondigit: return lintHasnondigit(s, n);
        case Linter::hh: return lintHh(s, n);
        case Linter::hhmi: return lintHhmi(s, n);
        case Linter::hyphen: return lintHyphen(s, n);
        case Linter::iban: return lintIban(s, n);
        case Linter::importeridx: return lintImporteridx(s, n);
        case Linter::iso3166: return lintIso3166(s, n);
        case Linter::iso3166999: return lintIso3166999(s, n);
        case Linter::iso3166alpha2: return lintIso3166alpha2(s, n);
        case Linter::iso4217: return lintIso4217(s, n);
        case Linter::iso5218: return lintIso5218(s, n);
        case Linter::latitude: return lintLatitude(s, n);
        case Linter::longitude: return lintLongitude(s, n);
        case Linter::mediatype: return lintMediatype(s, n);
        case Linter::mi: return lintMi(s, n);
        case Linter::nonzero: return lintNonzero(s, n);
        case Linter::nozeroprefix: return lintNozeroprefix(s, n);
        case Linter::packagetype: return lintPackagetype(s, n);
        case Linter::pcenc: return lintPcenc(s, n);
        case Linter::pieceoftotal: return lintPieceoftotal(s, n);
        case Linter::posinseqslash: return lintPosinseqslash(s, n);
        case Linter::ss: return lintSs(s, n);
        case Linter::winding: return lintWinding(s, n);
        case Linter::yesno: return lintYesno(s, n);
        case Linter::yymmd0: return lintYymmd0(s, n);
        case Linter::yymmdd: return lintYymmdd(s, n);
        case Linter::yyyymmdd: return lintYyyymmdd(s, n);
        case Linter::zero: return lintZero(s, n);
    }
    return {};
}

}  // namespace ecc200::gs1
