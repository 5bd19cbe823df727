// The corners the reader reports are good enough to grade from: clean
// symbols read by the reader and graded from its corners grade A, as they do
// from the corners where the renderer put them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ecc200.h"
#include "quality/symbol_quality.h"
#include "support/graded_symbol.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

TEST(ReaderCornersGrading, SymbolsGradedFromTheReadersCornersGradeA) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    struct Case {
        const char* data;
        std::vector<std::string> args;
        double moduleSize;
        double rotation;
        double noise;
    };
    const Case cases[] = {
        {"reader corners, square", {"--vers=8"}, 6.0, 0.0, 0.0},
        {"reader corners, turned", {"--vers=12"}, 7.0, 33.0, 4.0},
        {"reader corners, rectangle", {"--vers=28"}, 8.0, -12.0, 2.0},
        {"reader corners, DMRE", {"--dmre", "--vers=44"}, 6.5, 101.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        testing::RenderOptions o;
        o.moduleSize = c.moduleSize;
        o.rotationDegrees = c.rotation;
        o.noiseSigma = c.noise;
        o.blurSigma = 0.7;
        o.quietZone = 4.0;
        testing::GradedRendering g;
        ASSERT_TRUE(testing::renderZintForGrading(c.data, c.args, o, g));
        const PixelImage& picture = *g.image;
        ecc200_image view{picture.pixels, picture.width, picture.height, 0, ECC200_BGR24};
        ecc200_options options;
        ecc200_options_init(&options);
        options.threads = 1;
        ecc200_result* result = nullptr;
        ASSERT_EQ(ecc200_read_image(&view, &options, &result), ECC200_STATUS_DECODED);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->symbol_count, 1);
        // The record's corners run top-left, top-right, bottom-right,
        // bottom-left with y downward from the top edge; the grading takes the
        // finder corner first, in the locator's coordinates (y upward, pixel
        // centres on integers).
        GradedSymbolInput in = g.input();
        const int order[4] = {3, 2, 1, 0};
        double largestError = 0.0;
        for (int k = 0; k < 4; ++k) {
            const ecc200_point& p = result->symbols[0].corners[order[k]];
            in.corners[k] = Vec2{p.x - 0.5, picture.height - 0.5 - p.y};
            largestError = std::max(largestError, std::hypot(in.corners[k].x - g.rendered.corners[k].x,
                                                             in.corners[k].y - g.rendered.corners[k].y));
        }
        ecc200_result_free(result);
        const SymbolQuality q = gradeSymbol(in, QualityMethod::iso15415);
        ASSERT_TRUE(q.measured) << q.reason;
        EXPECT_EQ(q.overallGrade, 4) << q.overallParameter << ", corners up to " << largestError << " px off";
        EXPECT_LT(q.gridNonuniformity.value, 0.2);
    }
}

}  // namespace
}  // namespace ecc200
