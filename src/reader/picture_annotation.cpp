#include "reader/picture_annotation.h"

#include <algorithm>
#include <cmath>

#include "reader/picture_drawing.h"
#include "reader/quality_annotation.h"
#include "reader/result_details.h"
#include "reader/result_record.h"

namespace ecc200 {
namespace {

constexpr Bgr kOutline{40, 40, 230};   // red
constexpr Bgr kLabelGround{255, 255, 255};
constexpr Bgr kFinder{230, 120, 30};   // blue

// Digits 0-9, five columns by seven rows, bit 4 the leftmost column.
constexpr uint8_t kDigitRows[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

// The number centred on (cx, cy), each font dot scale pixels, on a light box.
void drawNumber(PixelImage& picture, int number, double cx, double cy, double scale) {
    // Decimal digits, most significant first.
    char digits[12];
    int count = 0;
    for (unsigned rest = number > 0 ? static_cast<unsigned>(number) : 0u; count == 0 || rest > 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
    std::reverse(digits, digits + count);
    const double advance = 6 * scale;
    const double width = advance * count - scale;
    const double height = 7 * scale;
    const double x0 = cx - width / 2;
    const double y0 = cy - height / 2;
    fillRect(picture, x0 - 2 * scale, y0 - 2 * scale, x0 + width + 2 * scale, y0 + height + 2 * scale, kLabelGround);
    for (int i = 0; i < count; ++i) {
        const uint8_t* rows = kDigitRows[digits[i] - '0'];
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if ((rows[row] >> (4 - col)) & 1) {
                    const double x = x0 + i * advance + col * scale;
                    const double y = y0 + row * scale;
                    fillRect(picture, x, y, x + scale, y + scale, kOutline);
                }
    }
}

double side(const ecc200_point& a, const ecc200_point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool cornersFinite(const ecc200_point* c) {
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(c[k].x) || !std::isfinite(c[k].y)) return false;
    return true;
}

}  // namespace

void annotateSymbols(PixelImage& picture, const ecc200_result& result) {
    const ResultDetails* graded = gradedResultDetails(&result);
    for (int i = 0; i < result.symbol_count; ++i) {
        const ecc200_symbol& s = result.symbols[i];
        const ecc200_point* c = s.corners;
        // A caller's result may hold anything; a corner that is no number outlines nothing.
        if (!cornersFinite(c)) continue;
        const double shortest = std::min({side(c[0], c[1]), side(c[1], c[2]), side(c[2], c[3]), side(c[3], c[0])});
        if (!std::isfinite(shortest)) continue;
        const double line = std::clamp(shortest / 40, 2.0, 8.0);
        for (int k = 0; k < 4; ++k) drawSegment(picture, c[k], c[(k + 1) % 4], line, kOutline);
        // The finder corner (bottom-left as read).
        fillRect(picture, c[3].x - 1.5 * line, c[3].y - 1.5 * line, c[3].x + 1.5 * line, c[3].y + 1.5 * line,
                 kFinder);
        const double cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4;
        const double cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
        drawNumber(picture, i + 1, cx, cy, std::clamp(shortest / 20, 1.0, 12.0));
        // On top, so that the number hides none of them: what print-quality
        // grading found, when the read graded.
        if (const QualityRecord* quality = graded != nullptr ? graded->quality(i) : nullptr)
            annotateQuality(picture, *quality);
    }
}

}  // namespace ecc200
