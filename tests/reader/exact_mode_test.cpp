// options.exact gives exactly what the five exports give, through each input
// kind, on pictures that decode and pictures that do not; the full reader
// reads whatever they read.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "reader_test_support.h"

namespace ecc200::readertest {
namespace {

// data stays empty unless decoded is true, so two failures always compare equal, whatever an input
// kind left in its buffer.
struct Outcome {
    bool decoded = false;
    std::string data;
    bool operator==(const Outcome& o) const { return decoded == o.decoded && data == o.data; }
};

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator; without it the message
// would show raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.decoded ? "decoded \"" + e2e::shown(o.data) + "\"" : std::string("not decoded"));
}

// buffer and length are shared by successive calls and may still hold the previous picture's
// message, so they are read only when this call returned 1.
Outcome fromExport(int result, const std::vector<unsigned char>& buffer, int length) {
    Outcome o;
    o.decoded = result == 1;
    if (o.decoded) o.data = e2e::bytesOf(buffer.data(), length);
    return o;
}

Outcome fromReader(int status, ecc200_result* raw) {
    // Takes over the raw result and releases it on return, so the caller can pass the same pointer
    // variable to its next read. The pointer must not be used after this call.
    OwnedResult result(raw);
    Outcome o;
    o.decoded = status == ECC200_STATUS_DECODED;
    // An EXPECT with an explicit return, because ASSERT macros work only in functions that return
    // void. A result object is required even when nothing was decoded.
    EXPECT_TRUE(result != nullptr);
    if (!result) return o;
    EXPECT_EQ(result->symbol_count, o.decoded ? 1 : 0);
    if (o.decoded && result->symbol_count == 1) o.data = dataOf(result->symbols[0]);
    return o;
}

// Each entry of symbols points to a matrix owned by the caller, so the vector given to
// pictureCases must stay alive and unchanged while the cases are in use.
struct PictureCase {
    std::string name;
    std::vector<testing::SymbolInPicture> symbols;
    RenderOptions picture;
};

// Sizes, rotations, module sizes, blur and noise, pairs of symbols, and cases
// the algorithm does not read.
std::vector<PictureCase> pictureCases(const std::vector<ModuleMatrix>& matrices) {
    std::vector<PictureCase> cases;
    const double modules[] = {2.0, 3.5, 6.0};
    const double rotations[] = {0.0, 33.0, 90.0, 197.0};
    int n = 0;
    for (size_t m = 0; m < matrices.size(); ++m) {
        for (double moduleSize : modules) {
            for (double rotation : rotations) {
                PictureCase c;
                c.name = "symbol " + std::to_string(m) + ", module " + std::to_string(moduleSize) + ", rotation " +
                         std::to_string(rotation);
                testing::SymbolInPicture s{&matrices[m], {}};
                s.options.moduleSize = moduleSize;
                s.options.rotationDegrees = rotation;
                c.symbols.push_back(s);
                c.picture.quietZone = 3.0;
                // n counts the pictures, and since 3 and 4 share no factor, twelve pictures in a
                // row go through all pairs of blur and noise. Picture 5 gets blur 2 * 0.6 = 1.2,
                // noise 1 * 6 = 6 and seed 6; the seed derived from n keeps every run alike.
                c.picture.blurSigma = (n % 3) * 0.6;
                c.picture.noiseSigma = (n % 4) * 6.0;
                c.picture.seed = static_cast<uint32_t>(n + 1);
                ++n;
                cases.push_back(c);
            }
        }
    }
    // Pairs: the first in search order is the one reported.
    for (size_t m = 0; m + 1 < matrices.size(); ++m) {
        PictureCase c;
        c.name = "pair " + std::to_string(m);
        c.picture.pictureWidth = 400;
        c.picture.pictureHeight = 300;
        for (size_t k : {m, m + 1}) {
            testing::SymbolInPicture s{&matrices[k], {}};
            s.options.moduleSize = 4.0;
            s.options.hasCenter = true;
            // Fixed centres in a 400 by 300 picture, shifted with m so that the pairs differ: pair
            // 0 lies at (100, 150) and (300, 80), pair 2 at (180, 150) and (300, 140).
            s.options.center = k == m ? Vec2{100.0 + 40.0 * m, 150.0} : Vec2{300.0, 80.0 + 30.0 * m};
            c.symbols.push_back(s);
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(ExactMode, SameAsTheExportsThroughEveryInputKind) {
    READER_REQUIRE_ZINT();
    const std::vector<ModuleMatrix> matrices = {
        encoded("EXA", {"--vers=1"}),
        encoded("exact mode 1234567890", {"--square"}),
        encoded("rectangular", {"--vers=28"}),
        encoded(e2e::cycle("The quick brown fox jumps over the lazy dog. ", 300)),
    };
    ecc200_options options = optionsWith(1, e2e::kLimitMs);
    options.exact = 1;
    int decoded = 0;
    int failed = 0;
    int index = 0;
    for (const PictureCase& c : pictureCases(matrices)) {
        SCOPED_TRACE(c.name);
        ++index;
        const testing::RenderedPicture rendered = testing::renderSymbols(c.symbols, c.picture);
        OwnedImage image(rendered.image);
        ASSERT_TRUE(image);
        // The index gives each picture its own file name, so no case can read what an earlier one
        // wrote.
        const std::string path = writeBmp(*image, "exact-" + std::to_string(index) + ".bmp");
        ASSERT_FALSE(path.empty());
        std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE);
        int length = 0;

        // The length is read only after the call has written it.
        const int fileResult = DataMatrixDecodeImageFile(path.c_str(), buffer.data(), &length, e2e::kLimitMs);
        const Outcome fromFile = fromExport(fileResult, buffer, length);
        ecc200_result* raw = nullptr;
        int status = ecc200_read_file(path.c_str(), &options, &raw);
        EXPECT_EQ(fromReader(status, raw), fromFile) << "file";

        HBITMAP bitmap = bitmapOf(*image);
        ASSERT_NE(bitmap, nullptr);
        const int bitmapResult = DataMatrixDecodeBitmap(bitmap, buffer.data(), &length, e2e::kLimitMs);
        const Outcome fromBitmap = fromExport(bitmapResult, buffer, length);
        status = ecc200_read_bitmap(bitmap, &options, &raw);
        EXPECT_EQ(fromReader(status, raw), fromBitmap) << "bitmap";
        // Deleted only now because the export and the reader both search this same bitmap.
        DataMatrixDeleteBitmap(bitmap);

        // The pixel view has no export of its own to compare with; it shows the same image as the
        // bitmap, so the bitmap's outcome is the expected one.
        const PixelView view = viewOf(*image, ECC200_BGR24, 0);
        status = ecc200_read_image(&view.image, &options, &raw);
        EXPECT_EQ(fromReader(status, raw), fromBitmap) << "pixel view";

        // The full reader starts with the same search (all size families
        // included), so the first symbol it finds is the exports' one.
        if (fromBitmap.decoded) {
            // Run without exact, and only where the export decoded: the full reader may read
            // pictures that the export does not, so a failure there says nothing about its result.
            ecc200_options full = optionsWith(1, e2e::kLimitMs);
            status = ecc200_read_image(&view.image, &full, &raw);
            EXPECT_EQ(fromReader(status, raw), fromBitmap) << "full reader";
        }
        (fromBitmap.decoded ? decoded : failed) += 1;
    }
    // Both kinds of outcome were compared.
    EXPECT_GT(decoded, 20);
    // The four symbols give 4 * 3 * 4 = 48 single pictures and 3 pairs. Without these two counts
    // the test would also pass if every path failed on every picture.
    EXPECT_GT(failed, 0);
    std::printf("[exact mode] %d pictures decoded, %d not, alike through the exports and the reader\n", decoded,
                failed);
}

}  // namespace
}  // namespace ecc200::readertest
