#include "quality/aperture_sampling.h"

#include <gtest/gtest.h>

#include "image/pixel_image.h"
#include "support/owned_image.h"

namespace ecc200 {
namespace {

// A disc lies in the picture as far as its own pixels reach: one of radius
// 2.4 takes pixels up to 2 away from its centre, so it is measured with its
// centre 2 pixels inside the edge and refused only at 1.
TEST(ApertureSampler, DiscReachesAsFarAsItsPixels) {
    testing::OwnedImage image(createPixelImage(20, 20));
    ASSERT_TRUE(image);
    for (int i = 0; i < 20 * 20 * 3; ++i) image->pixels[i] = 255;
    const ReflectanceView view(*image);
    const struct {
        double diameter;
        double x;
        double measuredAtLeast;  // -1: refused
    } cases[] = {
        {4.8, 2.0, 99.9}, {4.8, 1.0, -1.0}, {4.8, 17.0, 99.9}, {4.8, 18.0, -1.0},
        {6.0, 3.0, 99.9}, {6.0, 2.0, -1.0}, {1.0, 0.0, 99.9}, {1.0, -1.0, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "diameter " << c.diameter << ", x " << c.x);
        const ApertureSampler aperture(view, c.diameter);
        const double r = aperture.sample(Vec2{c.x, 10.0});
        if (c.measuredAtLeast < 0)
            EXPECT_LT(r, 0.0);
        else
            EXPECT_GE(r, c.measuredAtLeast);
    }
}

}  // namespace
}  // namespace ecc200
