// The in-memory picture every stage works on: three bytes a pixel (blue,
// green, red), top row stored first, y counted upward from the bottom row,
// and one edge-cache cell per pixel.
#pragma once

#include <cstdint>

#include "geometry/color.h"

namespace ecc200 {

// One pixel's cached edge analysis (filled by the locator's edge cache).
struct EdgeCacheCell {
    uint8_t testedMask;  // direction codes asked when last computed; 0 = never
    uint8_t edgeDir;     // strongest code among those tested (1, 2, 4 or 8)
    uint8_t scanDir;     // strongest axis code (2 or 8), 0 if none tested
    double magnitude;    // gradient length of edgeDir; -1 when below 1e-6
    ColorVec gradient;   // unit gradient of edgeDir (all zero when degenerate)
};

struct PixelImage {
    int32_t width;
    int32_t height;
    int32_t xMin;
    int32_t xMax;
    int32_t yMin;
    int32_t yMax;
    int32_t scale;
    int32_t pageWidth;
    int32_t pageHeight;
    int32_t xMinScaled;
    int32_t xMaxScaled;
    int32_t yMinScaled;
    int32_t yMaxScaled;
    uint8_t* pixels;       // width * height * 3 bytes
    EdgeCacheCell* cache;  // width * height cells, same order as the pixels
    bool cacheIsClear;     // true while no cell has been written since zeroing
};

enum ImageAttributeId {
    imgWidth = 5,
    imgHeight = 6,
    imgPixelCount = 7,
    imgXMin = 8,
    imgXMax = 9,
    imgYMin = 10,
    imgYMax = 11,
    imgScale = 12,
    imgScaledWidth = 13,
    imgScaledHeight = 14,
    imgScaledPixelCount = 15,
    imgXMinScaled = 16,
    imgXMaxScaled = 17,
    imgYMinScaled = 18,
    imgYMaxScaled = 19,
};

PixelImage* createPixelImage(int32_t width, int32_t height);
// 1 if there was an image to free; sets the pointer to null.
int destroyPixelImage(PixelImage*& image);
// -1 for a null image or an id that is not an attribute.
int32_t imageAttribute(const PixelImage* image, int id);
int imageContains(const PixelImage& image, int32_t margin, int32_t x, int32_t y);
int imageContainsReal(const PixelImage& image, double x, double y);
// Pixel number of (x, y), or -1 outside the addressable rectangle.
int32_t pixelIndex(const PixelImage& image, int32_t x, int32_t y);
// 1 after copying the three bytes; 0 outside (out untouched).
int readPixel(const PixelImage& image, int32_t x, int32_t y, uint8_t out[3]);

}  // namespace ecc200
