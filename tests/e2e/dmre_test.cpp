// The DMRE sizes of ISO/IEC 21471 end to end: zint symbols in every DMRE size and several
// encodations, rendered and found by the region search with the DMRE family allowed; the
// exact search (the exports) does not read them; the families restrict the sizes tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

// What the decode loop does, with the size families of the scan context chosen: attempt
// every search position in grid order and decode each complete candidate until one decodes.
struct FamilyDecode {
    bool decoded = false;
    int sizeIdx = -1;
    std::string message;
    Stage furthest = Stage::kNoCandidate;  // the furthest stage any candidate reached
};

FamilyDecode decodeWithFamilies(PixelImage& image, uint32_t families) {
    FamilyDecode result;
    ScanContext context = scanContextInit(image);
    context.sizeFamilies = families;
    for (GridPosition pos = searchGridCurrent(context.grid); pos.status != 2;
         pos = searchGridAdvance(context.grid)) {
        const SymbolRegion region = tryRegionAt(context, pos.x, pos.y);
        if (region.status != regionFound) {
            result.furthest = std::max(result.furthest, stageOfStatus(region.status));
            continue;
        }
        DecodedMessage* message = decodeRegion(image, region, -1);
        if (message != nullptr) {
            result.decoded = true;
            result.furthest = Stage::kDecoded;
            result.sizeIdx = region.sizeIdx;
            result.message = bytesOf(message->output, message->outputIdx);
            destroyMessage(message);
            break;
        }
        result.furthest = std::max(result.furthest, Stage::kRegionDecoding);
    }
    scanContextClear(context);
    return result;
}

std::string sizeName(int s) {
    return std::to_string(symbolAttribute(attrSymbolRows, s)) + "x" + std::to_string(symbolAttribute(attrSymbolCols, s));
}

std::string randomBytes(size_t n) {
    std::mt19937 rng(static_cast<uint32_t>(n));
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(rng() & 0xFF);
    return s;
}

struct Encodation {
    const char* name;
    std::vector<std::string> args;
    double charsPerCodeword;  // where the search for the longest content starts
    std::string (*make)(size_t n);
};

const Encodation kEncodations[] = {
    {"digits", {}, 2.0, [](size_t n) { return cycle("0123456789", n); }},
    {"C40", {}, 1.5, [](size_t n) { return cycle("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", n); }},
    {"Text", {}, 1.5, [](size_t n) { return cycle("abcdefghijklmnopqrstuvwxyz 0123456789", n); }},
    {"X12", {}, 1.5, [](size_t n) { return cycle("ABC*12>XY\r", n); }},
    {"EDIFACT", {}, 1.33, [](size_t n) { return cycle("@A^B[C]D\\E;F:G?H<I=J", n); }},
    {"Base 256", {"--binary"}, 1.0, randomBytes},
    {"mixed", {}, 1.2, [](size_t n) { return cycle("Ab1Cd2Ef3 GHIJ 123456 klmn *>\r ABC@x ", n); }},
};
const Encodation& kMixed = kEncodations[6];

double moduleSizeFor(int cols) { return std::clamp(360.0 / cols, 3.0, 8.0); }

// A zint symbol of the size filled with the encodation, rendered upright.
struct RenderedCase {
    std::string data;
    ModuleMatrix matrix;
    OwnedImage image;
};

bool renderFilled(int s, const Encodation& e, RenderOptions options, RenderedCase& out) {
    const size_t start = static_cast<size_t>(symbolAttribute(attrDataWords, s) * e.charsPerCodeword);
    if (!encodeToFill(s, e.args, start, e.make, out.data, out.matrix)) return false;
    if (options.moduleSize <= 0) options.moduleSize = moduleSizeFor(out.matrix.cols);
    out.image.reset(testing::renderSymbol(out.matrix, options).image);
    return bool(out.image);
}

RenderOptions upright() {
    RenderOptions options;
    options.moduleSize = 0;  // moduleSizeFor the symbol
    return options;
}

// One DMRE size per test, so that the sizes run side by side.
class DmreSize : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { E2E_REQUIRE_ZINT(); }
};

TEST_P(DmreSize, EveryEncodationDecodesWithDmreAllowed) {
    const int s = GetParam();
    for (const Encodation& e : kEncodations) {
        SCOPED_TRACE(sizeName(s) + " " + e.name);
        RenderedCase c;
        ASSERT_TRUE(renderFilled(s, e, upright(), c));
        ASSERT_EQ(c.matrix.rows, symbolAttribute(attrSymbolRows, s));
        ASSERT_EQ(c.matrix.cols, symbolAttribute(attrSymbolCols, s));
        const FamilyDecode result = decodeWithFamilies(*c.image, kAllSizeFamilies);
        EXPECT_TRUE(result.decoded) << "furthest stage: " << stageName(result.furthest);
        EXPECT_EQ(result.sizeIdx, s);
        EXPECT_EQ(shown(result.message), shown(c.data));
    }
}

// The long 8-row sizes (aspect 10:1 and more) whose far corners the calibration does not
// place closely enough at these angles: their timing edges then fail the transition checks.
// A case listed here must fail at that stage, so that a fix shows.
const std::vector<Limitation> kDistortionLimitations = {
    {"8x80 rotated 30", Stage::kSizeDetection},
    {"8x96 perspective", Stage::kSizeDetection},
    {"8x120 rotated 30", Stage::kSizeDetection},
    {"8x144 rotated 30", Stage::kSizeDetection},
    {"8x144 blur and noise", Stage::kSizeDetection},
};

// Rotated, in perspective, blurred and noisy: the DMRE sizes take the same path through
// location as the thirty. (137 degrees, which the 8x18, 8x32 and 16x48 rectangles do not
// pass either, is left out.)
TEST_P(DmreSize, DistortedSymbolsDecode) {
    const int s = GetParam();
    struct Distortion {
        const char* name;
        double rotation;
        bool perspective;
        double blur;
        double noise;
    };
    const Distortion distortions[] = {
        {"rotated 30", 30, false, 0, 0},
        {"perspective", -8, true, 0, 0},
        {"blur and noise", 200, false, 0.7, 8},
    };
    LimitationTable table{{}};
    for (const Limitation& l : kDistortionLimitations) {
        if (std::string(l.name).rfind(sizeName(s) + " ", 0) == 0) table.entries.push_back(l);
    }
    table.used.assign(table.entries.size(), false);
    for (const Distortion& d : distortions) {
        const std::string name = sizeName(s) + " " + d.name;
        SCOPED_TRACE(name);
        RenderOptions options;
        options.moduleSize = moduleSizeFor(symbolAttribute(attrSymbolCols, s)) + 1.0;
        options.rotationDegrees = d.rotation;
        if (d.perspective) {
            options.cornerOffsets[testing::kTopRight] = {-3.0, 2.0};
            options.cornerOffsets[testing::kTopLeft] = {2.0, -1.5};
        }
        options.blurSigma = d.blur;
        options.noiseSigma = d.noise;
        options.seed = static_cast<uint32_t>(s);
        RenderedCase c;
        ASSERT_TRUE(renderFilled(s, kMixed, options, c));
        const FamilyDecode result = decodeWithFamilies(*c.image, kAllSizeFamilies);
        const Expectation expected = table.expectationFor(name);
        if (expected.decodes) {
            EXPECT_TRUE(result.decoded) << "furthest stage: " << stageName(result.furthest);
            EXPECT_EQ(result.sizeIdx, s);
            EXPECT_EQ(shown(result.message), shown(c.data));
        } else {
            EXPECT_FALSE(result.decoded) << name << " is listed as a limitation but now decodes";
            EXPECT_EQ(stageName(result.furthest), std::string(stageName(expected.rejectedAt)));
        }
    }
    EXPECT_EQ(table.unusedEntries(), "");
}

// The exports search the thirty sizes only: a DMRE symbol gives no message through them, nor
// through the search with the scan context's default families; the same picture file read
// by the library's BMP reader decodes once DMRE is allowed.
TEST_P(DmreSize, TheExactPathDoesNotReadIt) {
    const int s = GetParam();
    RenderedCase c;
    ASSERT_TRUE(renderFilled(s, kEncodations[1], upright(), c));
    const std::string path = testing::scratchPath("dmre_exact_" + std::to_string(s) + ".bmp");
    ASSERT_TRUE(testing::writeBmp24(*c.image, path));
    const DecodeOutcome outcome = decodeBmpFile(path, 128);
    EXPECT_EQ(outcome.result, 0) << shown(outcome.message);
    EXPECT_FALSE(decodeWithFamilies(*c.image, kExactSizeFamilies).decoded);
    OwnedImage fromFile(readBmpFile(path.c_str(), 128));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(shown(decodeWithFamilies(*fromFile, kAllSizeFamilies).message), shown(c.data));
}

INSTANTIATE_TEST_SUITE_P(Dmre, DmreSize, ::testing::Range(kSymbolSizeCount, kAllSymbolSizeCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "size" + sizeName(info.param); });

// Any size: each family alone reads its own sizes and no other; all families together read
// every size, the thirty as the exact search does, with the same size.
class AnySize : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { E2E_REQUIRE_ZINT(); }
};

TEST_P(AnySize, FamiliesRestrictTheSizesTried) {
    const int s = GetParam();
    std::string data;
    ModuleMatrix matrix;
    ASSERT_TRUE(plainSymbol(s, "Families " + std::to_string(s) + ": 0123456789 ", data, matrix));
    RenderOptions options;
    options.moduleSize = moduleSizeFor(matrix.cols);
    OwnedImage image(testing::renderSymbol(matrix, options).image);
    ASSERT_TRUE(image);
    for (uint32_t family : {sizeFamilySquare, sizeFamilyRectangle, sizeFamilyDmre}) {
        const FamilyDecode result = decodeWithFamilies(*image, family);
        if (symbolSizeFamily(s) == family) {
            EXPECT_EQ(result.sizeIdx, s) << "family " << family;
            EXPECT_EQ(shown(result.message), shown(data)) << "family " << family;
        } else {
            EXPECT_FALSE(result.decoded) << "family " << family << " read size " << result.sizeIdx;
        }
    }
    const FamilyDecode all = decodeWithFamilies(*image, kAllSizeFamilies);
    EXPECT_EQ(all.sizeIdx, s);
    EXPECT_EQ(shown(all.message), shown(data));
    if (s < kSymbolSizeCount) {
        const FamilyDecode exact = decodeWithFamilies(*image, kExactSizeFamilies);
        EXPECT_EQ(exact.sizeIdx, s);
        EXPECT_EQ(shown(exact.message), shown(data));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, AnySize, ::testing::Range(0, kAllSymbolSizeCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "size" + sizeName(info.param); });

}  // namespace
}  // namespace ecc200::e2e
