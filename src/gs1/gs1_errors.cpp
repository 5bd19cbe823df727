#include "gs1/gs1_errors.h"

#include <cstddef>

namespace ecc200::gs1 {

namespace {

struct ErrorDescription {
    const char* name;
    const char* text;
};

constexpr ErrorDescription kDescriptions[] = {
    {"none", "No error."},
    {"empty_message", "The message is empty."},
    {"not_an_ai", "An Application Identifier should begin here."},
    {"unknown_ai", "The Application Identifier is not known."},
    {"bracket_syntax", "A bracketed Application Identifier should be '[', two to four digits and ']'."},
    {"value_missing", "The Application Identifier has no value."},
    {"value_too_short", "The value is shorter than this Application Identifier allows."},
    {"value_too_long", "The value is longer than this Application Identifier allows."},
    {"missing_separator", "The value runs into the next Application Identifier without a separator."},
    {"bad_character", "The value holds a character that its format does not allow."},
    {"component_length", "The value's length does not match the parts of its format."},
    {"check_digit", "The check digit is wrong."},
    {"check_characters", "The pair of check characters is wrong."},
    {"too_short_for_check", "The value is too short to hold its two check characters."},
    {"company_prefix_short", "The value is too short to start with a GS1 Company Prefix."},
    {"company_prefix_digits", "The GS1 Company Prefix at the start of the value is not all digits."},
    {"bad_month", "The month is not 01 to 12."},
    {"bad_day", "The day does not exist in that month."},
    {"bad_hour", "The hour is not 00 to 23."},
    {"bad_minute", "The minute is not 00 to 59."},
    {"bad_second", "The second is not 00 to 59."},
    {"bad_country", "The country code is not an ISO 3166 country."},
    {"bad_currency", "The currency code is not an ISO 4217 currency."},
    {"bad_sex_code", "The sex code is not 0, 1, 2 or 9 (ISO/IEC 5218)."},
    {"not_zero", "The digit must be 0."},
    {"zero_value", "The value must not be zero."},
    {"not_yes_no", "The flag must be 0 or 1."},
    {"not_hyphens", "Only hyphens may stand here."},
    {"bad_winding", "The winding direction must be 0, 1 or 9."},
    {"piece_zero", "The piece number must not be zero."},
    {"total_zero", "The total number of pieces must not be zero."},
    {"piece_above_total", "The piece number exceeds the total number of pieces."},
    {"sequence_format", "The value should be a position, '/' and the last position."},
    {"sequence_zero_prefix", "A position must not start with 0."},
    {"sequence_above_end", "The position exceeds the last position."},
    {"leading_zero", "The number must not start with 0."},
    {"bad_percent_encoding", "A '%' must be followed by two hexadecimal digits."},
    {"only_digits", "The value must hold a character that is not a digit."},
    {"latitude_range", "The latitude is outside 0000000000 to 1800000000."},
    {"longitude_range", "The longitude is outside 0000000000 to 3600000000."},
    {"bad_media_type", "The AIDC media type is not 01 to 10 or 80 to 99."},
    {"bad_package_type", "The package type is not a two-character code of capitals and digits."},
    {"bad_importer_index", "The importer index must be a digit, a letter, '-' or '_'."},
    {"iban_country", "An IBAN starts with an ISO 3166 two-letter country code."},
    {"iban_format", "An IBAN has 5 to 34 capitals and digits, the third and fourth digits."},
    {"iban_check", "The IBAN's check digits are wrong."},
    {"coupon_field", "A field of the coupon code has a value that is not allowed."},
    {"coupon_truncated", "A field of the coupon code is shorter than its length digit says."},
    {"coupon_excess_data", "The coupon code has data after its last field."},
    {"coupon_date", "A date of the coupon code is not a valid date."},
    {"coupon_date_order", "The coupon code's expiry date is before its start date."},
    {"excluded_pair", "The message holds two Application Identifiers that must not appear together."},
    {"requirement_missing", "The message lacks the Application Identifiers this one requires."},
    {"repeated_ai", "The Application Identifier appears twice with different values."},
    {"not_digital_link", "The text is not an http or https URI with a domain and a path."},
    {"no_primary_key", "The URI path does not end in a GS1 primary key and its qualifiers."},
    {"bad_key_qualifiers", "The key qualifiers in the path are not in an order the key allows."},
    {"qualifier_in_query", "A key qualifier must be in the path, not in the query."},
    {"not_link_attribute", "This Application Identifier may not be a Digital Link attribute."},
    {"unknown_query_ai", "The query parameter of digits names no Application Identifier."},
    {"empty_query_value", "The query attribute has no value."},
    {"duplicate_ai", "The URI gives the Application Identifier twice."},
};

static_assert(sizeof kDescriptions / sizeof kDescriptions[0] == static_cast<size_t>(Gs1ErrorCode::count_),
              "one description per error code");

const ErrorDescription& describe(Gs1ErrorCode code) {
    const auto index = static_cast<size_t>(code);
    return kDescriptions[index < static_cast<size_t>(Gs1ErrorCode::count_) ? index : 0];
}

}  // namespace

const char* errorName(Gs1ErrorCode code) { return describe(code).name; }

const char* errorText(Gs1ErrorCode code) { return describe(code).text; }

}  // namespace ecc200::gs1
