// The character sets of the ECI assignments (the AIM ECI assignments) by name for iconv and by
// Windows code page: data for convertToUtf8, no character tables.
#pragma once

#include <cstdint>

namespace ecc200 {

struct EciCharset {
    int32_t eci;
    const char* iconvName;
    // Windows code page; 0 where Windows has none. 1200/1201 and 12000/12001 (UTF-16 and
    // UTF-32, little and big endian) are decoded by arithmetic, not by a code page.
    uint32_t codePage;
};

constexpr uint32_t kCodePageUtf16Le = 1200;
constexpr uint32_t kCodePageUtf16Be = 1201;
constexpr uint32_t kCodePageUtf32Le = 12000;
constexpr uint32_t kCodePageUtf32Be = 12001;
constexpr uint32_t kCodePageUsAscii = 20127;

inline constexpr EciCharset kEciCharsets[] = {
    {0, "CP437", 437},              // as ECI 2 (GLI 0)
    {1, "ISO-8859-1", 28591},       // as ECI 3 (GLI 1)
    {2, "CP437", 437},
    {3, "ISO-8859-1", 28591},
    {4, "ISO-8859-2", 28592},
    {5, "ISO-8859-3", 28593},
    {6, "ISO-8859-4", 28594},
    {7, "ISO-8859-5", 28595},
    {8, "ISO-8859-6", 28596},
    {9, "ISO-8859-7", 28597},
    {10, "ISO-8859-8", 28598},
    {11, "ISO-8859-9", 28599},
    {12, "ISO-8859-10", 0},
    {13, "ISO-8859-11", 874},       // Windows: its Thai superset
    {15, "ISO-8859-13", 28603},
    {16, "ISO-8859-14", 0},
    {17, "ISO-8859-15", 28605},
    {18, "ISO-8859-16", 0},
    {20, "SHIFT_JIS", 932},         // Windows: its superset, 0x5C read as backslash
    {21, "CP1250", 1250},
    {22, "CP1251", 1251},
    {23, "CP1252", 1252},
    {24, "CP1256", 1256},
    {25, "UTF-16BE", kCodePageUtf16Be},
    {26, "UTF-8", 65001},
    {27, "US-ASCII", kCodePageUsAscii},
    {28, "BIG5", 950},              // Windows: its superset
    {29, "GB2312", 936},            // Windows: GBK, its superset
    {30, "EUC-KR", 949},            // Windows: UHC, its superset
    {31, "GBK", 936},
    {32, "GB18030", 54936},
    {33, "UTF-16LE", kCodePageUtf16Le},
    {34, "UTF-32BE", kCodePageUtf32Be},
    {35, "UTF-32LE", kCodePageUtf32Le},
};

// The character set of an ECI, or null for an ECI that names none known here.
inline const EciCharset* findEciCharset(int32_t eci) {
    for (const EciCharset& charset : kEciCharsets) {
        if (charset.eci == eci) return &charset;
    }
    return nullptr;
}

}  // namespace ecc200
