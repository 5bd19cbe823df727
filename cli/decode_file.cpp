#include "decode_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ecc200.h"

namespace ecc200cli {

namespace {

enum class Access { ok, cannotOpen, notUsableBmp };

uint32_t littleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Opens the file to tell a missing or unreadable file from a picture without
// a symbol, which the library reports alike. With the BMP reader, the header
// must also describe what that reader takes: 24 bits a pixel, no compression,
// rows stored bottom-up.
Access checkFile(const std::string& path, bool bmpReader, std::string& reason) {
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

void deleteBitmap(HBITMAP bitmap) {
#ifdef _WIN32
    DeleteObject(bitmap);
#else
    DataMatrixDeleteBitmap(bitmap);
#endif
}

}  // namespace

FileResult decodeFile(const std::string& path, const Options& options) {
    const auto start = std::chrono::steady_clock::now();
    FileResult result;
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE);
    int length = 0;
    int decoded = 0;
    const Access access = checkFile(path, options.useBmpReader, result.reason);
    if (options.useBmpReader && access != Access::notUsableBmp) {
        // Called even for an unopenable file: the BMP reader then reports it.
        decoded = DataMatrixDecodeBitmapFile(path.c_str(), buffer.data(), &length,
                                             options.threshold, options.timeoutMs);
        result.reported = access == Access::cannotOpen;
    } else if (!options.useBmpReader && access == Access::ok) {
        // What DataMatrixDecodeImageFile does, in two steps, so that a file
        // that is no picture is told from a picture without a symbol.
        const HBITMAP bitmap = LoadImageEx(path.c_str());
        if (bitmap == nullptr) {
            result.outcome = Outcome::unreadable;
            result.reason = "not a picture file that can be loaded";
        } else {
            decoded = DataMatrixDecodeBitmap(bitmap, buffer.data(), &length, options.timeoutMs);
            deleteBitmap(bitmap);
        }
    }
    if (decoded == 1 && length >= 0 && length <= ECC200_MAX_MESSAGE) {
        result.outcome = Outcome::decoded;
        result.message.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(length));
        result.reason.clear();
    } else if (access != Access::ok) {
        result.outcome = Outcome::unreadable;
    } else if (result.outcome != Outcome::unreadable) {
        result.outcome = Outcome::notDecoded;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    result.ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return result;
}

}  // namespace ecc200cli
