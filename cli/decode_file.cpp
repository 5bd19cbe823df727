#include "decode_file.h"

#include <cstdio>
#include <vector>

#include "ecc200.h"

namespace ecc200cli {

namespace {

bool canOpen(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

FileResult decodeFile(const std::string& path, const Options& options) {
    FileResult result;
    // The library answers 0 both for a file it cannot read and for a picture
    // without a symbol, so the reader tells the two apart itself.
    const bool readable = canOpen(path);
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE);
    int length = 0;
    int decoded = 0;
    if (options.useBmpReader) {
        // Called even for an unopenable file: the BMP reader then reports it.
        decoded = DataMatrixDecodeBitmapFile(path.c_str(), buffer.data(), &length,
                                             options.threshold, options.timeoutMs);
        result.reported = !readable;
    } else if (readable) {
        decoded = DataMatrixDecodeImageFile(path.c_str(), buffer.data(), &length,
                                            options.timeoutMs);
    }
    if (decoded == 1 && length >= 0 && length <= ECC200_MAX_MESSAGE) {
        result.outcome = Outcome::decoded;
        result.message.assign(reinterpret_cast<const char*>(buffer.data()),
                              static_cast<size_t>(length));
    } else {
        result.outcome = readable ? Outcome::notDecoded : Outcome::unreadable;
    }
    return result;
}

}  // namespace ecc200cli
