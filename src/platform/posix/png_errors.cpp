#include "platform/posix/png_errors.h"

namespace ecc200 {

void pngStopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void pngIgnoreWarning(png_structp, png_const_charp) {}

}  // namespace ecc200
