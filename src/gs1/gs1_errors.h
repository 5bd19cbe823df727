// Why a GS1 message or one of its elements is not valid.
#pragma once

#include <cstdint>

namespace ecc200::gs1 {

enum class Gs1ErrorCode : uint8_t {
    none,
    // Splitting the message into elements.
    emptyMessage,        // no data at all
    notAnAi,             // no AI where one must begin (not digits, or cut short)
    unknownAi,           // digits that name no AI
    bracketSyntax,       // a bracketed AI that is not "[" digits "]"
    valueMissing,        // an AI without a value
    valueTooShort,       // fewer characters than the AI's shortest value
    valueTooLong,        // more characters than the AI's longest value
    missingSeparator,    // a variable-length value runs at its longest into the next AI: no GS between
    // The value of an element.
    badCharacter,        // a character outside the component's character set
    componentLength,     // the length fits the AI, but not its components (a partial optional part)
    checkDigit,          // csum
    checkCharacters,     // csumalpha: the pair is wrong
    tooShortForCheck,    // csumalpha: fewer than two characters
    companyPrefixShort,  // gcppos1/gcppos2: shorter than the shortest GS1 Company Prefix
    companyPrefixDigits, // gcppos1/gcppos2: the shortest prefix is not all digits
    badMonth,
    badDay,
    badHour,
    badMinute,
    badSecond,
    badCountry,          // iso3166, iso3166999, iso3166alpha2
    badCurrency,         // iso4217
    badSexCode,          // iso5218
    notZero,             // zero
    zeroValue,           // nonzero
    notYesNo,            // yesno
    notHyphens,          // hyphen
    badWinding,          // winding
    pieceZero,           // pieceoftotal: the piece number is 0
    totalZero,           // pieceoftotal: the total is 0
    pieceAboveTotal,     // pieceoftotal
    sequenceFormat,      // posinseqslash: not <pos>/<end>
    sequenceZeroPrefix,  // posinseqslash: a number with a leading 0
    sequenceAboveEnd,    // posinseqslash: the position exceeds the end
    leadingZero,         // nozeroprefix
    badPercentEncoding,  // pcenc: a % not followed by two hex digits
    onlyDigits,          // hasnondigit
    latitudeRange,
    longitudeRange,
    badMediaType,        // mediatype
    badPackageType,      // packagetype
    badImporterIndex,    // importeridx
    ibanCountry,         // iban: no country code in front
    ibanFormat,          // iban: too short, too long or a character that is not a digit or capital
    ibanCheck,           // iban: the check digits are wrong
    couponField,         // couponcode, couponposoffer: a field value that is not allowed
    couponTruncated,     // couponcode, couponposoffer: a field shorter than its length says
    couponExcessData,    // couponcode, couponposoffer: data after the last field
    couponDate,          // couponcode: an expiry or start date that is no date
    couponDateOrder,     // couponcode: the expiry date before the start date
    // The message as a whole.
    excludedPair,        // ex=: two AIs that must not appear together
    requirementMissing,  // req=: none of the required AIs (or groups) is present
    repeatedAi,          // the same AI twice with different values
    // GS1 Digital Link URIs.
    notDigitalLink,      // no http(s) scheme, domain and path
    noPrimaryKey,        // the path ends in no primary key with its qualifiers
    badKeyQualifiers,    // the qualifiers after the key are not in an order the key allows
    qualifierInQuery,    // a key qualifier given as a query attribute
    notLinkAttribute,    // a query AI that may not be a Digital Link attribute
    unknownQueryAi,      // a query parameter of digits that names no AI
    emptyQueryValue,     // a query AI with an empty value
    duplicateAi,         // an AI given twice in a URI
    count_
};

// A short stable name, such as "check_digit".
const char* errorName(Gs1ErrorCode code);

// What the code means, as an English sentence.
const char* errorText(Gs1ErrorCode code);

}  // namespace ecc200::gs1
