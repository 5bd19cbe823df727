// The North American coupon codes (AI 8110 and, for paperless coupons, 8112):
// all digits, a sequence of fields whose lengths come from the value length
// indicators (VLIs) before them.
#include <string_view>

#include "gs1/char_sets.h"
#include "gs1/linter_functions.h"

namespace ecc200::gs1 {

namespace {

// Reads the coupon's fields from the front; the first fault sticks.
class CouponReader {
public:
    CouponReader(const char* s, size_t n) : s_(s), n_(n) {}

    bool failed() const { return fault_.code != Gs1ErrorCode::none; }
    bool atEnd() const { return pos_ >= n_; }
    char peek() const { return s_[pos_]; }
    LintFault fault() const { return fault_; }

    // One digit that must be one of allowed; its value, or -1.
    int digitOf(const char* allowed) {
        if (failed()) return -1;
        if (atEnd()) return fail(Gs1ErrorCode::couponTruncated), -1;
        for (const char* a = allowed; *a != '\0'; ++a) {
            if (s_[pos_] == *a) return s_[pos_++] - '0';
        }
        return fail(Gs1ErrorCode::couponField), -1;
    }

    // A field of length digits.
    void field(size_t length) {
        if (failed()) return;
        if (n_ - pos_ < length) return fail(Gs1ErrorCode::couponTruncated);
        pos_ += length;
    }

    // A VLI of allowed values, then a field of VLI + extra digits; a VLI of 9
    // where noField is set stands for no field.
    void sizedField(const char* allowed, size_t extra, bool noField = false) {
        const int vli = digitOf(allowed);
        if (vli < 0 || (noField && vli == 9)) return;
        field(static_cast<size_t>(vli) + extra);
    }

    // A date as YYMMDD; where it starts, or null.
    const char* date() {
        if (failed()) return nullptr;
        if (n_ - pos_ < 6) return fail(Gs1ErrorCode::couponTruncated), nullptr;
        if (checkYymmdd(s_ + pos_, 6, false).code != Gs1ErrorCode::none) return fail(Gs1ErrorCode::couponDate), nullptr;
        pos_ += 6;
        return s_ + pos_ - 6;
    }

    // The fault at the field that starts at s.
    void failAt(const char* s, Gs1ErrorCode code) {
        if (!failed()) fault_ = lintFault(code, static_cast<size_t>(s - s_));
    }

    void fail(Gs1ErrorCode code) {
        if (!failed()) fault_ = lintFault(code, pos_ < n_ ? pos_ : n_);
    }

private:
    const char* s_;
    size_t n_;
    size_t pos_ = 0;
    LintFault fault_;
};

constexpr const char* kPurchaseCodes = "012349";

// The fields after the mandatory ones, each led by its number, in rising
// order and at most once.
void readOptionalFields(CouponReader& coupon) {
    char last = '0';
    const char* expiry = nullptr;
    while (!coupon.failed() && !coupon.atEnd()) {
        const char indicator = coupon.peek();
        if (indicator <= last) return coupon.fail(Gs1ErrorCode::couponExcessData);
        last = indicator;
        switch (indicator) {
            case '1':  // a second qualifying purchase
                coupon.digitOf("1");
                coupon.digitOf("0123");  // additional purchase rules
                coupon.sizedField("12345", 0);
                coupon.digitOf(kPurchaseCodes);
                coupon.field(3);  // family code
                coupon.sizedField("01234569", 6, true);
                break;
            case '2':  // a third qualifying purchase
                coupon.digitOf("2");
                coupon.sizedField("12345", 0);
                coupon.digitOf(kPurchaseCodes);
                coupon.field(3);
                coupon.sizedField("01234569", 6, true);
                break;
            case '3':  // expiry date
                coupon.digitOf("3");
                expiry = coupon.date();
                break;
            case '4': {  // start date, no later than the expiry date
                coupon.digitOf("4");
                const char* start = coupon.date();
                // Both YYMMDD of one century: compared as text.
                if (start && expiry && std::string_view(expiry, 6) < std::string_view(start, 6))
                    coupon.failAt(start, Gs1ErrorCode::couponDateOrder);
                break;
            }
            case '5':  // serial number
                coupon.digitOf("5");
                coupon.sizedField("0123456789", 6);
                break;
            case '6':  // retailer's GS1 Company Prefix or GLN
                coupon.digitOf("6");
                coupon.sizedField("1234567", 6);
                break;
            case '9':  // miscellaneous
                coupon.digitOf("9");
                coupon.digitOf("01256");  // save value code
                coupon.digitOf("012");    // save value applies to item
                coupon.digitOf("0123456789");  // store coupon flag
                coupon.digitOf("01");     // don't multiply flag
                break;
            default:
                return coupon.fail(Gs1ErrorCode::couponExcessData);
        }
    }
}

LintFault firstNonDigit(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!isDigit(s[i])) return lintFault(Gs1ErrorCode::badCharacter, i);
    return {};
}

}  // namespace

LintFault lintCouponcode(const char* s, size_t n) {
    LintFault fault = firstNonDigit(s, n);
    if (fault.code != Gs1ErrorCode::none) return fault;
    CouponReader coupon(s, n);
    coupon.sizedField("0123456", 6);  // the issuer's GS1 Company Prefix
    coupon.field(6);                  // offer code
    coupon.sizedField("12345", 0);    // save value
    coupon.sizedField("12345", 0);    // primary purchase requirement
    coupon.digitOf(kPurchaseCodes);   // its code
    coupon.field(3);                  // its family code
    readOptionalFields(coupon);
    return coupon.fault();
}

LintFault lintCouponposoffer(const char* s, size_t n) {
    LintFault fault = firstNonDigit(s, n);
    if (fault.code != Gs1ErrorCode::none) return fault;
    CouponReader coupon(s, n);
    coupon.digitOf("01");                 // format
    coupon.sizedField("0123456", 6);      // funder's GS1 Company Prefix
    coupon.field(6);                      // offer code
    coupon.sizedField("0123456789", 6);   // serial number
    if (!coupon.failed() && !coupon.atEnd()) coupon.fail(Gs1ErrorCode::couponExcessData);
    return coupon.fault();
}

}  // namespace ecc200::gs1
