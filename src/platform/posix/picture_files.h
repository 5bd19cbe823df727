// Which decoder reads a picture file: PNG, JPEG and common BMP files are read
// by the library's own decoders, everything else by gdk-pixbuf.
#pragma once

#include <cstdint>

#include "platform/posix/picture_target.h"
#include "platform/posix/picture_decoding.h"

namespace ecc200 {

// failed for a path that names no regular file: a directory cannot be read,
// and a pipe or a device could block the call or never end.
DecodeOutcome decodePictureFile(const char* path, PictureTarget& target);

// The size the file's header announces, read by the decoder that would
// decode it.
bool announcedPictureSize(const char* path, int32_t& width, int32_t& height);

}  // namespace ecc200
