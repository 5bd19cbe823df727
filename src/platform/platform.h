// The seam between the library and the operating system. Nothing outside
// src/platform/ includes an operating-system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ecc200.h"

namespace ecc200 {

struct PixelImage;

// Milliseconds from a fixed start, wrapping at 2^32 like GetTickCount.
uint32_t tickCount();

// Any bitmap copied to 24-bit blue/green/red, top row stored first; null when
// the handle cannot be described or copied.
PixelImage* captureBitmap(HBITMAP bitmap);

// A picture file at its natural size, as a bitmap that belongs to the caller.
HBITMAP loadPictureFile(const char* path);

// Deletes a bitmap made by loadPictureFile (DeleteObject on Windows).
bool deleteBitmap(HBITMAP bitmap);

// Appends count bytes in the character set of the ECI (ISO/IEC 8859-1 for ECI 3) to out as
// UTF-8. False, with out as it was, for an ECI whose character set the platform does not
// convert, or bytes that are not valid in it.
bool convertToUtf8(int eci, const uint8_t* bytes, size_t count, std::string& out);

}  // namespace ecc200
