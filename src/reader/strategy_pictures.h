// The derived pictures of the strategies, and what they share: one new
// picture per derivation (a single PixelImage, nothing allocated per pixel)
// and the light level of a picture's border.
#pragma once

#include <cstdint>

#include "image/pixel_image.h"
#include "reader/strategy.h"

namespace ecc200 {

// Largest source, in pixels, that the upscaling derives from: the derived
// picture has four times as many pixels (plus the margin), each with its
// edge-cache cell, and searching it takes about four times as long as the
// source, already most of the default time limit at one megapixel.
constexpr int64_t kUpscaleMaxSourcePixels = 1'000'000;

// A light margin all round, an eighth of the longer side (8 to 160 pixels): a
// symbol that reaches (nearly) to the picture's edge gets the quiet zone that
// the finder and the size checks look at. Skipped when no pixel within 4
// pixels of the edge is 60 grey levels darker than the light level.
bool deriveWithMargin(const PixelImage& source, DerivedPicture& out);
// Gaussian smoothing (sigma 0.7 pixel) against pixel noise; skipped for
// pictures less than 3 pixels wide or high.
bool deriveSmoothed(const PixelImage& source, DerivedPicture& out);
// The grey levels between the 0.1st and the 99.9th percentile stretched to
// the full range. Skipped when those levels lie 160 or more apart (already
// most of the range) or less than 6 apart (a flat picture).
bool deriveContrastStretched(const PixelImage& source, DerivedPicture& out);
// Whether the stretch applies to picture and some place of it, a tile of
// 32 x 32 pixels, holds steps that it makes edges of: one pixel in twenty
// on every fourth row whose neighbours differ by a quarter of the band and
// by five times the pixel noise. A blank sheet, a smooth scene and fine
// grain hold none; a symbol of low contrast does. Only bands narrower than
// 64 levels: in a wider one the first search saw the steps as edges.
bool holdsStretchableSteps(PixelImage& picture);
// A light margin, then twice the size, bilinear: one-pixel modules become two.
// Skipped above kUpscaleMaxSourcePixels.
bool deriveUpscaled(const PixelImage& source, DerivedPicture& out);
// Whether the middle half of picture (a crop around a place where the first
// search got far) is finely textured, as modules of one or two pixels make
// it: three pixels in ten on an edge, by the search's own edge test (which
// fills part of picture's edge cache).
bool holdsFineTexture(PixelImage& picture);
// The same with each pixel repeated (nearest neighbour).
bool deriveUpscaledNearest(const PixelImage& source, DerivedPicture& out);
// The picture mirrored left to right: a mirrored symbol reads in it.
bool deriveMirrored(const PixelImage& source, DerivedPicture& out);
// The colours inverted, with a light margin: light modules on a dark ground
// that reaches (nearly) to the picture's edge. Skipped like the margin, for
// the inverted picture: the colour search itself reads light modules on a
// dark ground, except where the quiet zone is cut short.
bool deriveInverted(const PixelImage& source, DerivedPicture& out);

// The smallest side of a reduced copy.
constexpr int32_t kMinReducedSide = 16;

// The picture reduced by factor (2 or more), each pixel the mean of factor x
// factor source pixels; false when a side would be shorter than
// kMinReducedSide or memory runs out.
bool deriveReduced(const PixelImage& source, int factor, DerivedPicture& out);

// Creates the picture of out (width x height), scale 1, no offset, not
// mirrored; false when it cannot be allocated.
bool derivedPictureCreate(DerivedPicture& out, int32_t width, int32_t height);

// Light level of the picture, or of its inverse: the mean colour (stored
// order) of the brightest tenth of its border pixels.
void borderLightColor(const PixelImage& image, bool inverted, uint8_t out[3]);

// The share of pixels, on every fourth row, whose grey level differs from the
// mean of its left and right neighbours by more than a few levels: near 0
// for clean print and smooth scenes, whose edges are a small part of the
// pixels, large for pixel noise.
double noisyPixelShare(const PixelImage& image);

// Mean of the three bytes of a pixel.
inline int pixelGrey(const uint8_t* pixel) { return (pixel[0] + pixel[1] + pixel[2]) / 3; }

}  // namespace ecc200
