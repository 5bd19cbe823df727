// JPEG files for the corpus, written and read back with gdk-pixbuf, so that
// the BMP readers see exactly the pixels the picture decoder sees.
#pragma once

#include <string>

#include "image/pixel_image.h"

namespace ecc200::bench {

// quality 1..100; false when the file cannot be written.
bool writeJpeg(const PixelImage& image, const std::string& path, int quality);

// The decoded pixels of a picture file (any format gdk-pixbuf reads, no
// alpha expected), or null.
PixelImage* readPictureWithPixbuf(const std::string& path);

}  // namespace ecc200::bench
