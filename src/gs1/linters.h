// The content checks ("linters") that the GS1 Barcode Syntax Dictionary names
// for the components of an AI's value, each under the dictionary's name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gs1/gs1_errors.h"

namespace ecc200::gs1 {

enum class Linter : uint8_t {
    none,
    couponcode,
    couponposoffer,
    csum,
    csumalpha,
    gcppos1,
    gcppos2,
    hasnondigit,
    hh,
    hhmi,
    hyphen,
    iban,
    importeridx,
    iso3166,
    iso3166999,
    iso3166alpha2,
    iso4217,
    iso5218,
    latitude,
    longitude,
    mediatype,
    mi,
    nonzero,
    nozeroprefix,
    packagetype,
    pcenc,
    pieceoftotal,
    posinseqslash,
    ss,
    winding,
    yesno,
    yymmd0,
    yymmdd,
    yyyymmdd,
    zero,
};

// What a linter found: code none when the component passes, else why it
// fails and the offset of the fault in the component.
struct LintFault {
    Gs1ErrorCode code = Gs1ErrorCode::none;
    uint32_t offset = 0;
};

// Runs one linter over the component s[0, n) (already in its character set
// and of its length). Linter::none passes everything.
LintFault runLinter(Linter linter, const char* s, size_t n);

}  // namespace ecc200::gs1
