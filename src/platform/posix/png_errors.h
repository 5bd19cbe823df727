// How the library's libpng readers and writers take libpng's messages: an
// error jumps back to the setjmp of the png_struct (the caller then reports
// the failure), a warning is dropped. Nothing is printed.
#pragma once

#include <png.h>

namespace ecc200 {

[[noreturn]] void pngStopOnError(png_structp png, png_const_charp message);
void pngIgnoreWarning(png_structp png, png_const_charp message);

}  // namespace ecc200
