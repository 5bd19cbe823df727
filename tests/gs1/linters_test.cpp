// Each linter of the dictionary on values it passes and values it refuses,
// with the fault's code and offset.
#include "gs1/linters.h"

#include <gtest/gtest.h>

#include <string>

#include "gs1/gs1_errors.h"

namespace ecc200::gs1 {
namespace {

using E = Gs1ErrorCode;

struct LintCase {
    Linter linter;
    const char* value;
    Gs1ErrorCode code;  // none: passes
    uint32_t offset;
};

const LintCase kCases[] = {
    {Linter::csum, "09521234543213", E::none, 0},
    {Linter::csum, "09521234543214", E::checkDigit, 13},
    {Linter::csum, "009521234567890120", E::none, 0},
    {Linter::csum, "0", E::none, 0},
    {Linter::csumalpha, "1987654Ad4X4bL5ttr2310c2K", E::none, 0},
    {Linter::csumalpha, "1987654Ad4X4bL5ttr2310c2L", E::checkCharacters, 23},
    {Linter::csumalpha, "22", E::none, 0},  // no data: the sum 0, the pair "22"
    {Linter::csumalpha, "K", E::tooShortForCheck, 0},
    {Linter::gcppos1, "1234", E::none, 0},
    {Linter::gcppos1, "1234ABC", E::none, 0},
    {Linter::gcppos1, "123", E::companyPrefixShort, 0},
    {Linter::gcppos1, "123ABC", E::companyPrefixDigits, 3},
    {Linter::gcppos2, "09521234543213", E::none, 0},
    {Linter::gcppos2, "A123", E::companyPrefixShort, 0},
    {Linter::gcppos2, "0A1234", E::companyPrefixDigits, 1},
    {Linter::yymmd0, "261200", E::none, 0},
    {Linter::yymmd0, "261331", E::badMonth, 2},
    {Linter::yymmd0, "260001", E::badMonth, 2},
    {Linter::yymmd0, "260431", E::badDay, 4},
    {Linter::yymmdd, "261231", E::none, 0},
    {Linter::yymmdd, "261200", E::badDay, 4},
    {Linter::yymmdd, "000229", E::none, 0},
    {Linter::yymmdd, "990229", E::badDay, 4},
    {Linter::yyyymmdd, "20240229", E::none, 0},
    {Linter::yyyymmdd, "20000229", E::none, 0},
    {Linter::yyyymmdd, "19000229", E::badDay, 6},
    {Linter::yyyymmdd, "20241301", E::badMonth, 4},
    {Linter::hh, "23", E::none, 0},
    {Linter::hh, "24", E::badHour, 0},
    {Linter::mi, "59", E::none, 0},
    {Linter::mi, "60", E::badMinute, 0},
    {Linter::ss, "60", E::badSecond, 0},
    {Linter::hhmi, "2359", E::none, 0},
    {Linter::hhmi, "2360", E::badMinute, 2},
    {Linter::hhmi, "2400", E::badHour, 0},
    {Linter::iban, "GB82WEST12345698765432", E::none, 0},
    {Linter::iban, "GB82WEST12345698765433", E::ibanCheck, 2},
    {Linter::iban, "XX82WEST12345698765432", E::ibanCountry, 0},
    {Linter::iban, "gb82WEST12345698765432", E::ibanCountry, 0},
    {Linter::iban, "GB82west12345698765432", E::ibanFormat, 4},
    {Linter::iban, "GB8", E::ibanFormat, 0},
    {Linter::importeridx, "a", E::none, 0},
    {Linter::importeridx, "_", E::none, 0},
    {Linter::importeridx, "!", E::badImporterIndex, 0},
    {Linter::iso3166, "826", E::none, 0},
    {Linter::iso3166, "999", E::badCountry, 0},
    {Linter::iso3166, "000", E::badCountry, 0},
    {Linter::iso3166999, "999", E::none, 0},
    {Linter::iso3166999, "250", E::none, 0},
    {Linter::iso3166999, "998", E::badCountry, 0},
    {Linter::iso3166alpha2, "GB", E::none, 0},
    {Linter::iso3166alpha2, "XX", E::badCountry, 0},
    {Linter::iso3166alpha2, "gb", E::badCountry, 0},
    {Linter::iso4217, "978", E::none, 0},
    {Linter::iso4217, "000", E::badCurrency, 0},
    {Linter::iso5218, "9", E::none, 0},
    {Linter::iso5218, "3", E::badSexCode, 0},
    {Linter::latitude, "1800000000", E::none, 0},
    {Linter::latitude, "1800000001", E::latitudeRange, 0},
    {Linter::longitude, "3600000000", E::none, 0},
    {Linter::longitude, "3600000001", E::longitudeRange, 0},
    {Linter::mediatype, "01", E::none, 0},
    {Linter::mediatype, "10", E::none, 0},
    {Linter::mediatype, "80", E::none, 0},
    {Linter::mediatype, "00", E::badMediaType, 0},
    {Linter::mediatype, "11", E::badMediaType, 0},
    {Linter::packagetype, "BX", E::none, 0},
    {Linter::packagetype, "1A", E::none, 0},
    {Linter::packagetype, "bx", E::badPackageType, 0},
    {Linter::packagetype, "1A1", E::badPackageType, 0},
    {Linter::nonzero, "0010", E::none, 0},
    {Linter::nonzero, "0000", E::zeroValue, 0},
    {Linter::zero, "0", E::none, 0},
    {Linter::zero, "1", E::notZero, 0},
    {Linter::yesno, "1", E::none, 0},
    {Linter::yesno, "2", E::notYesNo, 0},
    {Linter::winding, "9", E::none, 0},
    {Linter::winding, "2", E::badWinding, 0},
    {Linter::hyphen, "-", E::none, 0},
    {Linter::hyphen, "+", E::notHyphens, 0},
    {Linter::pieceoftotal, "0102", E::none, 0},
    {Linter::pieceoftotal, "0202", E::none, 0},
    {Linter::pieceoftotal, "0302", E::pieceAboveTotal, 0},
    {Linter::pieceoftotal, "0002", E::pieceZero, 0},
    {Linter::pieceoftotal, "0100", E::totalZero, 2},
    {Linter::posinseqslash, "1/2", E::none, 0},
    {Linter::posinseqslash, "9/9", E::none, 0},
    {Linter::posinseqslash, "2/1", E::sequenceAboveEnd, 0},
    {Linter::posinseqslash, "0/1", E::sequenceZeroPrefix, 0},
    {Linter::posinseqslash, "1/0", E::sequenceZeroPrefix, 2},
    {Linter::posinseqslash, "1-2", E::sequenceFormat, 0},
    {Linter::posinseqslash, "9/10", E::none, 0},
    {Linter::nozeroprefix, "0", E::none, 0},
    {Linter::nozeroprefix, "10", E::none, 0},
    {Linter::nozeroprefix, "01", E::leadingZero, 0},
    {Linter::hasnondigit, "12A", E::none, 0},
    {Linter::hasnondigit, "123", E::onlyDigits, 0},
    {Linter::pcenc, "ab%20c%2f", E::none, 0},
    {Linter::pcenc, "100%25", E::none, 0},
    {Linter::pcenc, "ab%2", E::badPercentEncoding, 2},
    {Linter::pcenc, "%zz", E::badPercentEncoding, 0},
    {Linter::pcenc, "a%", E::badPercentEncoding, 1},
    // Coupons: issuer prefix (VLI 0: six digits), offer, save value, purchase
    // requirement, its code and family, then optional fields by number.
    {Linter::couponcode, "0614141123456250110123", E::none, 0},
    {Linter::couponcode, "06141411234562501101233261231", E::none, 0},
    {Linter::couponcode, "061414112345625011012332612314260101", E::none, 0},
    {Linter::couponcode, "0614141123456250110123101101239", E::none, 0},
    {Linter::couponcode, "06141411234562501101239012" "1", E::none, 0},
    {Linter::couponcode, "7614141123456250110123", E::couponField, 0},
    {Linter::couponcode, "0614141123456050110123", E::couponField, 13},
    {Linter::couponcode, "061414112345625011012", E::couponTruncated, 19},
    {Linter::couponcode, "0614141123456250110123A", E::badCharacter, 22},
    {Linter::couponcode, "06141411234562501101233261331", E::couponDate, 23},
    {Linter::couponcode, "06141411234562501101234261231" "3261231", E::couponExcessData, 29},
    {Linter::couponcode, "06141411234562501101233261231" "4270101", E::couponDateOrder, 30},
    {Linter::couponcode, "06141411234562501101237", E::couponExcessData, 22},
    {Linter::couponcode, "06141411234562501101239030", E::couponField, 24},
    {Linter::couponposoffer, "10614141123456" "0123456", E::none, 0},
    {Linter::couponposoffer, "20614141123456" "0123456", E::couponField, 0},
    {Linter::couponposoffer, "10614141123456" "012345", E::couponTruncated, 15},
    {Linter::couponposoffer, "10614141123456" "01234567", E::couponExcessData, 21},
};

TEST(Gs1Linters, PassAndFault) {
    for (const LintCase& c : kCases) {
        const std::string value = c.value;
        SCOPED_TRACE(value);
        const LintFault fault = runLinter(c.linter, value.data(), value.size());
        EXPECT_EQ(errorName(fault.code), std::string(errorName(c.code)));
        if (c.code != E::none) {
            EXPECT_EQ(fault.offset, c.offset);
        }
    }
}

TEST(Gs1Linters, NonePassesAnything) {
    const std::string value = "\x00\xff~";
    EXPECT_EQ(runLinter(Linter::none, value.data(), value.size()).code, E::none);
}

}  // namespace
}  // namespace ecc200::gs1
