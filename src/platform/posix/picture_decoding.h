// The picture decoders of the POSIX platform. Each reads an open file from
// its start and gives its rows to a target; the pixels are those gdk-pixbuf
// gives for the same file, so that loading does not depend on which of them
// decoded it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/posix/picture_target.h"

namespace ecc200 {

enum class DecodeOutcome {
    decoded,
    failed,    // not a sound picture of the format: it cannot be loaded
    refused,   // the target refused the size
    deferred,  // a variant this decoder leaves to gdk-pixbuf
};

DecodeOutcome decodePng(FILE* file, PictureTarget& target);
DecodeOutcome decodeJpeg(FILE* file, PictureTarget& target);
DecodeOutcome decodeBmp(FILE* file, PictureTarget& target);

// The size the header announces, as the decoder reads it; false when the
// decoder would fail or defer on the header.
bool pngHeaderSize(FILE* file, int32_t& width, int32_t& height);
bool jpegHeaderSize(FILE* file, int32_t& width, int32_t& height);
bool bmpHeaderSize(FILE* file, int32_t& width, int32_t& height);

}  // namespace ecc200
