#include "bench/corpus/code_sheets.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "bench/corpus/jpeg_files.h"
#include "bench/corpus/scenes.h"
#include "bench/corpus/wide_pictures.h"
#include "support/owned_image.h"
#include "support/zint_symbol.h"

namespace ecc200::bench {

namespace {

struct Symbology {
    int number;  // zint's -b
    int maxLength;
};

const Symbology kQr{58, 60}, kAztec{92, 50}, kPdf417{55, 70}, kCode128{20, 18}, kMaxiCode{57, 40};

std::string randomText(RandomSource& random, int maxLength) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -.";
    std::string text(random.between(std::max(4, maxLength / 3), maxLength), ' ');
    for (char& c : text) c = letters[random.between(0, sizeof letters - 2)];
    text.front() = 'A';
    return text;
}

// One code drawn by zint at a whole-pixel scale and read back, the scale
// lowered until the code fits within maxWidth x maxHeight (or is 1).
testing::OwnedImage drawCode(const Symbology& s, RandomSource& random, int scale, int maxWidth, int maxHeight,
                             const std::string& path, std::string* error) {
    const std::string text = randomText(random, s.maxLength);
    testing::OwnedImage picture;
    for (; scale >= 1; --scale) {
        if (!testing::zintDrawFile(s.number, text, {"--scale=" + std::to_string(scale)}, path, error))
            return testing::OwnedImage();
        picture.reset(readPictureWithPixbuf(path));
        ::unlink(path.c_str());
        if (picture == nullptr) {
            if (error) *error = "cannot read zint's picture " + path;
            return picture;
        }
        if (picture->width <= maxWidth && picture->height <= maxHeight) break;
    }
    return picture;
}

struct Placement {
    const Symbology* symbology;
    int scale;
};

}  // namespace

bool paintOtherCodes(PixelImage& image, int variant, RandomSource& random, const std::string& scratch,
                     std::string* error) {
    const Symbology* singles[] = {&kQr, &kAztec, &kPdf417, &kCode128, &kMaxiCode};
    std::vector<Placement> codes;
    if (variant < 5) {
        codes.push_back({singles[variant], random.between(2, 4)});
    } else if (variant == 5) {
        for (int i = 0; i < 9; ++i) codes.push_back({singles[i % 5], random.between(1, 3)});
    } else if (variant == 6) {
        for (int i = 0; i < 12; ++i) codes.push_back({&kQr, random.between(2, 3)});
    } else {
        codes = {{&kMaxiCode, 1}, {&kCode128, 2}, {&kPdf417, 2}, {&kCode128, 1}};
    }
    // Codes left to right in rows, each cell a little larger than its code.
    int x = 20, rowTop = 20, rowHeight = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const testing::OwnedImage code = drawCode(*codes[i].symbology, random, codes[i].scale, image.width - 40,
                                                  image.height - 40, scratch + std::to_string(i) + ".png", error);
        if (code == nullptr) return false;
        if (codes.size() == 1) {
            pastePicture(image, *code, random.between(10, std::max(10, image.width - code->width - 10)),
                         random.between(10, std::max(10, image.height - code->height - 10)));
            break;
        }
        if (x + code->width + 20 > image.width) {
            x = 20;
            rowTop += rowHeight + 30;
            rowHeight = 0;
        }
        if (rowTop + code->height + 20 > image.height) break;
        pastePicture(image, *code, x, rowTop);
        x += code->width + random.between(30, 80);
        rowHeight = std::max(rowHeight, code->height);
    }
    if (variant == 7 && rowTop + rowHeight + 60 < image.height) {
        // The address block under the codes; y counts up from the bottom row.
        const int textTop = image.height - (rowTop + rowHeight + 40);
        paintPrintedLines(image, random, {20, 20, image.width - 20, textTop}, 14, {20, 20, 20});
    }
    return true;
}

}  // namespace ecc200::bench
