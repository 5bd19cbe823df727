// Print-quality figures through the public header: options.quality, the
// ecc200_quality record of each symbol, and the marks on an annotated picture.
// The symbols are zint's, drawn by the test renderer with one known defect
// each, so that the expected figures follow from the drawing.
#include "ecc200.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "decode/symbol_size.h"
#include "image/pixel_image.h"
#include "platform/platform.h"
#include "support/owned_image.h"
#include "support/symbol_codewords.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

#define QUALITY_REQUIRE_ZINT() \
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage

struct ResultDeleter {
    void operator()(ecc200_result* result) const { ecc200_result_free(result); }
};
using OwnedResult = std::unique_ptr<ecc200_result, ResultDeleter>;
using testing::OwnedImage;

// zint's 16x16 symbol (12 data and 12 error-correction codewords in one
// block: it corrects 6 codewords).
testing::ModuleMatrix symbol16(const std::string& data = "QUALITY 0123") {
    testing::ModuleMatrix matrix;
    std::string error;
    EXPECT_TRUE(testing::zintEncode(data, {"--vers=4"}, matrix, &error)) << error;
    EXPECT_EQ(matrix.rows, 16);
    return matrix;
}

int sizeIndexOf(int rows, int cols) {
    for (int s = 0; s < kAllSymbolSizeCount; ++s)
        if (symbolAttribute(attrSymbolRows, s) == rows && symbolAttribute(attrSymbolCols, s) == cols) return s;
    return -1;
}

testing::RenderOptions cleanRendering(double moduleSize = 8.0) {
    testing::RenderOptions options;
    options.moduleSize = moduleSize;
    options.quietZone = 3.0;
    return options;
}

ecc200_options qualityOptions(int method) {
    ecc200_options options;
    ecc200_options_init(&options);
    options.effort = ECC200_EFFORT_THOROUGH;
    options.quality = method;
    return options;
}

// Reads the rendered picture with options; the result holds one symbol.
OwnedResult readRendered(const testing::ModuleMatrix& matrix, const testing::RenderOptions& rendering,
                         const ecc200_options& options) {
    OwnedImage image(testing::renderSymbol(matrix, rendering).image);
    EXPECT_TRUE(image);
    if (!image) return nullptr;
    const ecc200_image view{image->pixels, image->width, image->height, 0, ECC200_BGR24};
    ecc200_result* raw = nullptr;
    EXPECT_EQ(ecc200_read_image(&view, &options, &raw), ECC200_STATUS_DECODED);
    OwnedResult result(raw);
    EXPECT_TRUE(result != nullptr && result->symbol_count == 1);
    return result;
}

const ecc200_quality* qualityOf(const ecc200_result* result) {
    const ecc200_symbol_details* details = ecc200_get_symbol_details(result, 0);
    if (!ECC200_HAS_FIELD(ecc200_symbol_details, details, quality)) return nullptr;
    return details->quality;
}

// Every graded parameter of a record, by name.
struct NamedParameter {
    const char* name;
    const ecc200_quality_parameter* parameter;
};

std::vector<NamedParameter> parametersOf(const ecc200_quality& q) {
    return {{"decode", &q.decode},
            {"symbol_contrast", &q.symbol_contrast},
            {"modulation", &q.modulation},
            {"reflectance_margin", &q.reflectance_margin},
            {"fixed_pattern_damage", &q.fixed_pattern_damage},
            {"axial_nonuniformity", &q.axial_nonuniformity},
            {"grid_nonuniformity", &q.grid_nonuniformity},
            {"unused_error_correction", &q.unused_error_correction},
            {"minimum_reflectance", &q.minimum_reflectance},
            {"print_growth_horizontal", &q.print_growth_horizontal},
            {"print_growth_vertical", &q.print_growth_vertical}};
}

// The parameter whose field overall_parameter names, or null.
const ecc200_quality_parameter* overallParameterOf(const ecc200_quality& q) {
    if (q.overall_parameter == nullptr) return nullptr;
    for (const NamedParameter& p : parametersOf(q))
        if (std::strcmp(p.name, q.overall_parameter) == 0) return p.parameter;
    return nullptr;
}

// The lowest grade of the record's graded parameters.
int lowestGrade(const ecc200_quality& q) {
    int lowest = 5;
    for (const NamedParameter& p : parametersOf(q))
        if (p.parameter->grade >= 0 && p.parameter->grade < lowest) lowest = p.parameter->grade;
    return lowest;
}

TEST(QualityApi, CleanSymbolGradesAOverallWithEveryFigureInItsRecord) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    const OwnedResult result = readRendered(matrix, cleanRendering(8.0), qualityOptions(ECC200_QUALITY_ISO15415));
    ASSERT_TRUE(result);
    const ecc200_quality* q = qualityOf(result.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->size, sizeof(ecc200_quality));
    EXPECT_EQ(q->method, ECC200_QUALITY_ISO15415);
    EXPECT_EQ(q->measured, 1);
    EXPECT_EQ(q->reason, nullptr);
    ASSERT_NE(q->notice, nullptr);
    EXPECT_NE(std::string(q->notice).find("not a certified verification"), std::string::npos);
    EXPECT_EQ(std::strchr(q->notice, '\n'), nullptr) << "one line";
    EXPECT_EQ(q->overall_grade, 4);
    ASSERT_NE(q->overall_parameter, nullptr);
    // The overall grade is the lowest one, and the parameter named has it.
    EXPECT_EQ(q->overall_grade, lowestGrade(*q));
    ASSERT_NE(overallParameterOf(*q), nullptr) << q->overall_parameter;
    EXPECT_EQ(overallParameterOf(*q)->grade, q->overall_grade);
    // Black on white drawn at 8 pixels a module.
    EXPECT_NEAR(q->module_size, 8.0, 0.2);
    EXPECT_GT(q->aperture, 0.0);
    EXPECT_LT(q->aperture, 8.0);
    EXPECT_NEAR(q->reflectance_max, 100.0, 1.0);
    EXPECT_NEAR(q->reflectance_min, 0.0, 1.0);
    EXPECT_NEAR(q->symbol_contrast.value, 100.0, 2.0);
    EXPECT_GT(q->global_threshold, q->reflectance_min);
    EXPECT_LT(q->global_threshold, q->reflectance_max);
    EXPECT_NEAR(q->unused_error_correction.value, 1.0, 1e-9);
    EXPECT_EQ(q->print_growth_horizontal.grade, -1) << "reported, not graded";
    EXPECT_EQ(q->print_growth_vertical.grade, -1);
    EXPECT_NEAR(q->print_growth_horizontal.value, 0.0, 0.1);
    // The fixed pattern's segments, each whole, on the symbol's outline.
    ASSERT_GT(q->segment_count, 0);
    ASSERT_NE(q->segments, nullptr);
    for (int k = 0; k < q->segment_count; ++k) {
        const ecc200_quality_segment& s = q->segments[k];
        SCOPED_TRACE(s.name != nullptr ? s.name : "(null)");
        ASSERT_NE(s.name, nullptr);
        EXPECT_GT(s.modules, 0);
        EXPECT_EQ(s.damaged_modules, 0);
        EXPECT_EQ(s.grade, 4);
    }
}

// The narrowest quiet zone a symbol may have, one module, with the
// picture's edge right after it (as zint writes its pictures): the quiet
// zone is all in the picture, so the fixed pattern is undamaged.
TEST(QualityApi, OneModuleQuietZoneAtThePictureEdgeIsUndamaged) {
    QUALITY_REQUIRE_ZINT();
    testing::RenderOptions rendering = cleanRendering(8.0);
    rendering.quietZone = 1.0;
    const OwnedResult result = readRendered(symbol16(), rendering, qualityOptions(ECC200_QUALITY_ISO15415));
    ASSERT_TRUE(result);
    const ecc200_quality* q = qualityOf(result.get());
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->measured, 1);
    for (int k = 0; k < q->segment_count; ++k) EXPECT_EQ(q->segments[k].damaged_modules, 0) << q->segments[k].name;
    EXPECT_EQ(q->fixed_pattern_damage.grade, 4);
    EXPECT_EQ(q->overall_grade, 4) << q->overall_parameter;
}

// A picture cut at the symbol's own edge shows none of its quiet zone:
// whether the print has one cannot be told, so the figures are not given
// (rather than a quiet zone graded as damaged).
TEST(QualityApi, PictureWithoutQuietZoneIsNotMeasured) {
    QUALITY_REQUIRE_ZINT();
    testing::RenderOptions rendering = cleanRendering(16.0);
    rendering.quietZone = 0.0;
    const OwnedResult result = readRendered(symbol16(), rendering, qualityOptions(ECC200_QUALITY_ISO15415));
    ASSERT_TRUE(result);
    const ecc200_quality* q = qualityOf(result.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->measured, 0);
    ASSERT_NE(q->reason, nullptr);
    EXPECT_NE(std::string(q->reason).find("quiet zone"), std::string::npos) << q->reason;
    EXPECT_EQ(q->overall_grade, -1);
}

// Dark modules drawn grey on white: the symbol contrast is the reflectance
// difference the grey pair gives, and its grade moves by the thresholds of
// 70, 55, 40 and 20 percent.
TEST(QualityApi, LoweredContrastLowersTheSymbolContrastGrade) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    const struct {
        uint8_t dark;
        int grade;
    } cases[] = {{0, 4}, {64, 4}, {100, 3}, {140, 2}, {185, 1}};
    int previousOverall = 4;
    for (const auto& c : cases) {
        const double contrast = 100.0 * (255 - c.dark) / 255.0;
        SCOPED_TRACE(::testing::Message() << "grey " << int(c.dark) << ", contrast " << contrast);
        testing::RenderOptions rendering = cleanRendering();
        rendering.foreground = {c.dark, c.dark, c.dark};
        const OwnedResult result = readRendered(matrix, rendering, qualityOptions(ECC200_QUALITY_ISO15415));
        ASSERT_TRUE(result);
        const ecc200_quality* q = qualityOf(result.get());
        ASSERT_NE(q, nullptr);
        ASSERT_EQ(q->measured, 1);
        EXPECT_NEAR(q->symbol_contrast.value, contrast, 2.0);
        EXPECT_EQ(q->symbol_contrast.grade, c.grade);
        EXPECT_LE(q->overall_grade, c.grade);
        EXPECT_LE(q->overall_grade, previousOverall) << "a lower contrast never grades better";
        EXPECT_EQ(q->overall_grade, lowestGrade(*q));
        ASSERT_NE(overallParameterOf(*q), nullptr) << q->overall_parameter;
        EXPECT_EQ(overallParameterOf(*q)->grade, q->overall_grade);
        previousOverall = q->overall_grade;
        // The other figures of the clean drawing stay.
        EXPECT_NEAR(q->unused_error_correction.value, 1.0, 1e-9);
        EXPECT_GE(q->fixed_pattern_damage.grade, 3);
    }
}

// One module flipped in each of e codewords: e errors of the 6 the symbol
// corrects leave 1 - e / 6 of the correction unused (A from 0.62, B from
// 0.50, C from 0.37, D from 0.25).
TEST(QualityApi, InjectedCodewordErrorsLowerTheUnusedErrorCorrection) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    const int sizeIdx = sizeIndexOf(16, 16);
    ASSERT_GE(sizeIdx, 0);
    const std::vector<int> map = testing::codewordModuleMap(sizeIdx);
    const struct {
        int errors;
        int grade;
    } cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 3}, {4, 1}, {5, 0}};
    int previousOverall = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.errors << " wrong codewords");
        testing::RenderOptions rendering = cleanRendering();
        // Codewords 1, 3, 5, ... : their most significant bit's module.
        for (int e = 0; e < c.errors; ++e)
            rendering.flippedModules.push_back(testing::symbolModuleOfMapping(sizeIdx, map[(2 * e + 1) * 8]));
        const OwnedResult result = readRendered(matrix, rendering, qualityOptions(ECC200_QUALITY_ISO15415));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->symbols[0].errors_corrected, c.errors);
        const ecc200_quality* q = qualityOf(result.get());
        ASSERT_NE(q, nullptr);
        ASSERT_EQ(q->measured, 1);
        EXPECT_NEAR(q->unused_error_correction.value, 1.0 - c.errors / 6.0, 1e-6);
        EXPECT_EQ(q->unused_error_correction.grade, c.grade);
        EXPECT_LE(q->overall_grade, previousOverall);
        previousOverall = q->overall_grade;
        // The drawing's contrast is untouched.
        EXPECT_NEAR(q->symbol_contrast.value, 100.0, 2.0);
        EXPECT_LE(q->overall_grade, c.grade);
    }
}

// A symbol seen from the back of its label is read from the mirror image;
// its outline is in the picture's own coordinates and the grading is told
// that it is mirrored there, so it grades as the symbol drawn plainly.
TEST(QualityApi, MirroredSymbolGradesAsThePlainOne) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    testing::RenderOptions rendering = cleanRendering();
    rendering.mirrored = true;
    const OwnedResult result = readRendered(matrix, rendering, qualityOptions(ECC200_QUALITY_ISO15415));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->symbols[0].mirrored, 1);
    const ecc200_quality* q = qualityOf(result.get());
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->measured, 1) << (q->reason != nullptr ? q->reason : "");
    EXPECT_EQ(q->decode.grade, 4);
    EXPECT_EQ(q->overall_grade, 4) << q->overall_parameter;
    EXPECT_NEAR(q->unused_error_correction.value, 1.0, 1e-9);
}

TEST(QualityApi, ModulesUnderThreePixelsAreNotMeasured) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    const OwnedResult result = readRendered(matrix, cleanRendering(2.5), qualityOptions(ECC200_QUALITY_ISO15415));
    ASSERT_TRUE(result);
    const ecc200_quality* q = qualityOf(result.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->measured, 0);
    ASSERT_NE(q->reason, nullptr);
    EXPECT_GT(std::strlen(q->reason), 0u);
    ASSERT_NE(q->notice, nullptr);
    EXPECT_EQ(q->overall_grade, -1);
    EXPECT_EQ(q->overall_parameter, nullptr);
    for (const NamedParameter& p : parametersOf(*q)) EXPECT_EQ(p.parameter->grade, -1) << p.name;
}

TEST(QualityApi, OffByDefaultAndForAnOlderOptionsStruct) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    ecc200_options options = qualityOptions(ECC200_QUALITY_OFF);
    EXPECT_EQ(qualityOptions(ECC200_QUALITY_OFF).quality, ECC200_QUALITY_OFF);
    ecc200_options defaults;
    ecc200_options_init(&defaults);
    EXPECT_EQ(defaults.quality, ECC200_QUALITY_OFF);
    OwnedResult result = readRendered(matrix, cleanRendering(), options);
    ASSERT_TRUE(result);
    const ecc200_symbol_details* details = ecc200_get_symbol_details(result.get(), 0);
    ASSERT_TRUE(ECC200_HAS_FIELD(ecc200_symbol_details, details, quality));
    EXPECT_EQ(details->quality, nullptr);
    // A caller of 0.4 sets a size that ends before quality: whatever lies
    // beyond it is not read.
    options.quality = 77;
    options.size = offsetof(ecc200_options, quality);
    result = readRendered(matrix, cleanRendering(), options);
    ASSERT_TRUE(result);
    EXPECT_EQ(qualityOf(result.get()), nullptr);
}

TEST(QualityApi, UnknownMethodsAreRefused) {
    const unsigned char pixel = 255;
    const ecc200_image view{&pixel, 1, 1, 0, ECC200_GRAY8};
    for (int method : {-1, 3, 100}) {
        SCOPED_TRACE(method);
        ecc200_options options = qualityOptions(method);
        ecc200_result* raw = nullptr;
        EXPECT_EQ(ecc200_read_image(&view, &options, &raw), ECC200_STATUS_INVALID_ARGUMENT);
        OwnedResult result(raw);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->symbol_count, 0);
    }
    for (int method : {ECC200_QUALITY_OFF, ECC200_QUALITY_ISO15415, ECC200_QUALITY_DPM}) {
        ecc200_options options = qualityOptions(method);
        ecc200_result* raw = nullptr;
        EXPECT_EQ(ecc200_read_image(&view, &options, &raw), ECC200_STATUS_NO_SYMBOL) << method;
        ecc200_result_free(raw);
    }
}

// The DPM method answers in the same record, its method named.
TEST(QualityApi, DpmMethodGradesACleanSymbol) {
    QUALITY_REQUIRE_ZINT();
    const OwnedResult result = readRendered(symbol16(), cleanRendering(8.0), qualityOptions(ECC200_QUALITY_DPM));
    ASSERT_TRUE(result);
    const ecc200_quality* q = qualityOf(result.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->method, ECC200_QUALITY_DPM);
    ASSERT_EQ(q->measured, 1) << (q->reason != nullptr ? q->reason : "");
    EXPECT_EQ(q->overall_grade, 4);
    EXPECT_GE(q->minimum_reflectance.grade, 0) << "graded by the DPM method";
}

// Several symbols in one picture are graded each on its own: a grey one
// beside a black one.
TEST(QualityApi, SeveralSymbolsAreGradedEachOnItsOwn) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix a = symbol16("QUALITY LEFT");
    const testing::ModuleMatrix b = symbol16("QUALITY RIGHT");
    std::vector<testing::SymbolInPicture> symbols(2);
    symbols[0].matrix = &a;
    symbols[0].options = cleanRendering();
    symbols[0].options.hasCenter = true;
    symbols[0].options.center = {110, 110};
    symbols[1] = symbols[0];
    symbols[1].matrix = &b;
    symbols[1].options.center = {330, 110};
    symbols[1].options.foreground = {140, 140, 140};
    testing::RenderOptions picture;
    picture.pictureWidth = 440;
    picture.pictureHeight = 220;
    const testing::RenderedPicture rendered = testing::renderSymbols(symbols, picture);
    OwnedImage image(rendered.image);
    ASSERT_TRUE(image);
    const ecc200_image view{image->pixels, image->width, image->height, 0, ECC200_BGR24};
    ecc200_options options = qualityOptions(ECC200_QUALITY_ISO15415);
    options.max_symbols = 0;
    ecc200_result* raw = nullptr;
    ASSERT_EQ(ecc200_read_image(&view, &options, &raw), ECC200_STATUS_DECODED);
    const OwnedResult result(raw);
    ASSERT_EQ(result->symbol_count, 2);
    // Reading order: left, then right.
    const ecc200_quality* left = ecc200_get_symbol_details(result.get(), 0)->quality;
    const ecc200_quality* right = ecc200_get_symbol_details(result.get(), 1)->quality;
    ASSERT_TRUE(left != nullptr && right != nullptr);
    EXPECT_NEAR(left->symbol_contrast.value, 100.0, 2.0);
    EXPECT_NEAR(right->symbol_contrast.value, 100.0 * (255 - 140) / 255.0, 2.0);
    EXPECT_EQ(left->symbol_contrast.grade, 4);
    EXPECT_EQ(right->symbol_contrast.grade, 2);
}

bool isMagenta(const uint8_t* bgr) { return bgr[2] > 180 && bgr[0] > 180 && bgr[1] < 60; }

size_t magentaPixels(const PixelImage& image) {
    size_t count = 0;
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i) count += isMagenta(image.pixels + 3 * i);
    return count;
}

// With quality graded, the annotated picture marks the wrong modules where
// they were drawn; without it, it marks none.
bool isYellow(const uint8_t* bgr) { return bgr[2] > 200 && bgr[1] > 180 && bgr[0] < 60; }

// The annotated picture of the rendered symbol read with the quality method.
OwnedImage annotatedPicture(const testing::RenderedSymbol& symbol, int method, const std::string& name) {
    const std::string source = testing::scratchPath("quality_" + name + ".png");
    const std::string annotated = testing::scratchPath("quality_" + name + "_marked.png");
    EXPECT_TRUE(savePngFile(*symbol.image, source.c_str()));
    const ecc200_options options = qualityOptions(method);
    ecc200_result* raw = nullptr;
    EXPECT_EQ(ecc200_read_file(source.c_str(), &options, &raw), ECC200_STATUS_DECODED);
    const OwnedResult result(raw);
    EXPECT_EQ(ecc200_annotate_file(source.c_str(), result.get(), annotated.c_str()), ECC200_STATUS_DECODED);
    HBITMAP bitmap = LoadImageEx(annotated.c_str());
    if (bitmap == nullptr) return OwnedImage();
    OwnedImage marked(captureBitmap(bitmap));
    DataMatrixDeleteBitmap(bitmap);
    return marked;
}

// The pixel at the centre of module (row, col) of the rendered symbol, in
// the top-down rows of a picture of its size.
const uint8_t* pixelAtModule(const PixelImage& picture, const testing::RenderedSymbol& symbol, int row, int col) {
    const Vec2 centre = testing::moduleCenter(symbol, row, col);
    const int x = static_cast<int>(centre.x + 0.5);
    const int y = picture.height - 1 - static_cast<int>(centre.y + 0.5);
    return picture.pixels + (static_cast<size_t>(y) * picture.width + x) * 3;
}

TEST(QualityApi, AnnotationMarksTheWrongModules) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    const int sizeIdx = sizeIndexOf(16, 16);
    const std::vector<int> map = testing::codewordModuleMap(sizeIdx);
    testing::RenderOptions rendering = cleanRendering();
    const testing::ModuleCell wrong = testing::symbolModuleOfMapping(sizeIdx, map[3 * 8]);
    rendering.flippedModules.push_back(wrong);
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, rendering);
    OwnedImage image(symbol.image);
    ASSERT_TRUE(image);
    ASSERT_EQ(magentaPixels(*image), 0u);
    for (int method : {ECC200_QUALITY_OFF, ECC200_QUALITY_ISO15415}) {
        SCOPED_TRACE(method);
        OwnedImage marked = annotatedPicture(symbol, method, "wrong_module_" + std::to_string(method));
        ASSERT_TRUE(marked);
        if (method == ECC200_QUALITY_OFF) {
            EXPECT_EQ(magentaPixels(*marked), 0u);
            continue;
        }
        EXPECT_TRUE(isMagenta(pixelAtModule(*marked, symbol, wrong.row, wrong.col)));
    }
}

// Finder modules erased: the solid column's segment is drawn along its whole
// length, through modules that print well too; a clean symbol has none.
TEST(QualityApi, AnnotationDrawsADamagedFinderSegment) {
    QUALITY_REQUIRE_ZINT();
    const testing::ModuleMatrix matrix = symbol16();
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "three finder modules erased" : "clean");
        testing::RenderOptions rendering = cleanRendering();
        if (damaged)
            for (int row : {3, 4, 5}) rendering.flippedModules.push_back({row, 0});
        const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, rendering);
        OwnedImage image(symbol.image);
        ASSERT_TRUE(image);
        OwnedImage marked = annotatedPicture(symbol, ECC200_QUALITY_ISO15415, damaged ? "finder_damaged" : "finder_clean");
        ASSERT_TRUE(marked);
        // Module (10, 0) of the solid column, well away from the erased ones.
        EXPECT_EQ(isYellow(pixelAtModule(*marked, symbol, 10, 0)), damaged);
    }
}

}  // namespace
}  // namespace ecc200
