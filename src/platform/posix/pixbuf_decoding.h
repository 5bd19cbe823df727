// Picture files through gdk-pixbuf (see pixbuf_library.h), for the formats
// the library's own decoders leave to it.
#pragma once

#include <cstdint>

#include "platform/posix/picture_decoding.h"

namespace ecc200 {

// failed also when gdk-pixbuf cannot be loaded.
DecodeOutcome decodeWithPixbuf(const char* path, PictureTarget& target);

// The size gdk-pixbuf reads from the file's header.
bool pixbufHeaderSize(const char* path, int32_t& width, int32_t& height);

}  // namespace ecc200
