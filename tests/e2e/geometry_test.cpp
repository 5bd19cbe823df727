// The symbol's pose in the picture: rotations every 15 degrees, mild
// perspective, and module sizes from 2 to 12 pixels; decoded from BMP files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace ecc200::e2e {
namespace {

struct SizedSymbol {
    int sizeIdx;
    std::string data;
    ModuleMatrix matrix;
};

SizedSymbol symbolOfSize(int sizeIdx) {
    SizedSymbol s{sizeIdx, {}, {}};
    EXPECT_TRUE(plainSymbol(sizeIdx, "Pose " + std::to_string(sizeIdx) + " ABC xyz 789 ", s.data, s.matrix));
    return s;
}

std::string sizeName(const ModuleMatrix& m) { return std::to_string(m.rows) + "x" + std::to_string(m.cols); }

// 10x10, 24x24, 32x32 (four regions) and 16x48 (a rectangle of three regions).
const int kPoseSizes[] = {0, 7, 9, 29};

LimitationTable gRotationLimitations{{}};

TEST(Geometry, RotationsEvery15Degrees) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"rotations"};
    for (int s : kPoseSizes) {
        const SizedSymbol symbol = symbolOfSize(s);
        ASSERT_FALSE(symbol.data.empty());
        for (int angle = 0; angle < 360; angle += 15) {
            for (int threshold : {128, 0}) {
                RenderOptions options;
                options.moduleSize = symbol.matrix.cols > 30 ? 4.0 : 6.0;
                options.rotationDegrees = angle;
                const std::string name = "rotation " + sizeName(symbol.matrix) + " at " + std::to_string(angle) +
                                         ", threshold " + std::to_string(threshold);
                rate.add(runRenderedCase(name, symbol.matrix, options, threshold, symbol.data, gRotationLimitations));
            }
        }
    }
    EXPECT_EQ(gRotationLimitations.unusedEntries(), "");
}

// Corner displacements in units of the symbol side: each moves one or two
// corners, so that the outline is a general quadrilateral.
struct Perspective {
    const char* name;
    double offsets[4][2];  // bottom-left, bottom-right, top-right, top-left
};

const Perspective kPerspectives[] = {
    {"top narrower", {{0, 0}, {0, 0}, {-0.08, 0}, {0.08, 0}}},
    {"bottom narrower", {{0.08, 0}, {-0.08, 0}, {0, 0}, {0, 0}}},
    {"right shorter", {{0, 0}, {0, 0.08}, {0, -0.08}, {0, 0}}},
    {"left shorter", {{0, 0.08}, {0, 0}, {0, 0}, {0, -0.08}}},
    {"top-right pulled out", {{0, 0}, {0, 0}, {0.1, 0.1}, {0, 0}}},
    {"top-right pushed in", {{0, 0}, {0, 0}, {-0.1, -0.1}, {0, 0}}},
    {"skewed", {{0, 0}, {0, 0}, {0.1, 0}, {0.1, 0}}},
    {"tilted and rotated", {{0.05, 0}, {-0.05, 0}, {0, 0}, {0, 0}}},
};

LimitationTable gPerspectiveLimitations{{}};

TEST(Geometry, MildPerspective) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"perspective"};
    for (int s : kPoseSizes) {
        const SizedSymbol symbol = symbolOfSize(s);
        ASSERT_FALSE(symbol.data.empty());
        const double moduleSize = symbol.matrix.cols > 30 ? 4.0 : 6.0;
        const double width = moduleSize * symbol.matrix.cols;
        const double height = moduleSize * symbol.matrix.rows;
        for (const Perspective& p : kPerspectives) {
            RenderOptions options;
            options.moduleSize = moduleSize;
            options.quietZone = 4.0;
            if (std::string(p.name) == "tilted and rotated") options.rotationDegrees = 30;
            for (int c = 0; c < 4; ++c) {
                options.cornerOffsets[c] = {p.offsets[c][0] * width, p.offsets[c][1] * height};
            }
            for (int threshold : {128, 0}) {
                const std::string name = "perspective " + sizeName(symbol.matrix) + " " + p.name + ", threshold " +
                                         std::to_string(threshold);
                rate.add(runRenderedCase(name, symbol.matrix, options, threshold, symbol.data,
                                         gPerspectiveLimitations));
            }
        }
    }
    EXPECT_EQ(gPerspectiveLimitations.unusedEntries(), "");
}

// A 10x10 symbol of 2-pixel modules: the calibrated outlines are off by more
// than a module (the corner found for the finder is another corner), so no
// size passes its checks. Larger symbols of 2-pixel modules decode.
LimitationTable gModuleSizeLimitations{{
    {"module size 10x10 2 px, threshold 128", Stage::kSizeDetection},
    {"module size 10x10 2 px, threshold 0", Stage::kSizeDetection},
}};

TEST(Geometry, ModuleSizesFrom2To12Pixels) {
    E2E_REQUIRE_ZINT();
    RateTally rate{"module sizes"};
    for (int s : {0, 7, 13, 25}) {
        const SizedSymbol symbol = symbolOfSize(s);
        ASSERT_FALSE(symbol.data.empty());
        for (int px = 2; px <= 12; ++px) {
            for (int threshold : {128, 0}) {
                RenderOptions options;
                options.moduleSize = px;
                const std::string name = "module size " + sizeName(symbol.matrix) + " " + std::to_string(px) +
                                         " px, threshold " + std::to_string(threshold);
                rate.add(runRenderedCase(name, symbol.matrix, options, threshold, symbol.data,
                                         gModuleSizeLimitations));
            }
        }
    }
    EXPECT_EQ(gModuleSizeLimitations.unusedEntries(), "");
}

}  // namespace
}  // namespace ecc200::e2e
