/*
 * Tries to open a file for reading and, for the BMP reader, checks fields of its first 54 bytes.
 * The result says which check failed and reason gets the text; on ok, reason is left untouched.
 */
#include "file_access.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ecc200cli {

namespace {

// Starts at the last byte, the most significant: 0x18 0x00 gives 24. A count above 4 would
// overflow the value.
uint32_t littleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

Access checkFile(const std::string& path, bool bmpReader, std::string& reason) {
    // Cleared so that an old error is not reported if fopen fails without setting errno.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::string("cannot open: ") + (errno != 0 ? std::strerror(errno) : "unknown error");
        return Access::cannotOpen;
    }
    Access access = Access::ok;
    if (bmpReader) {
        unsigned char header[54];
        const size_t got = std::fread(header, 1, sizeof header, file);
        // The length test comes first, so a short file's unfilled header bytes are never read.
        const bool usable = got == sizeof header && header[0] == 'B' && header[1] == 'M' &&
                            littleEndian(header + 14, 4) >= 40 &&                    // info header size
                            static_cast<int32_t>(littleEndian(header + 18, 4)) > 0 &&  // width
                            static_cast<int32_t>(littleEndian(header + 22, 4)) > 0 &&  // height, bottom-up
                            littleEndian(header + 28, 2) == 24 &&                    // bits per pixel
                            littleEndian(header + 30, 4) == 0;                       // no compression
        if (!usable) {
            reason = "not an uncompressed 24-bit bottom-up BMP file";
            access = Access::notUsableBmp;
        }
    }
    std::fclose(file);
    return access;
}

}  // namespace ecc200cli
