#include "file_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ecc200cli {

namespace {

constexpr char kIsADirectory[] = "Is a directory";

// Starts at the last byte, the most significant: 0x18 0x00 gives 24. A count above 4 would
// overflow the value.
uint32_t littleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

std::string systemReason(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// 1 for a directory, 0 for anything else that exists, -1 (errno set) when
// nothing can be found at path.
int isDirectory(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return -1;
    return (status.st_mode & S_IFMT) == S_IFDIR ? 1 : 0;
}

}  // namespace

Access checkFile(const std::string& path, bool bmpReader, std::string& reason) {
    // A directory opens for reading on some systems and not on others; it is
    // told apart first, in the same words everywhere.
    errno = 0;
    if (isDirectory(path) == 1) {
        reason = std::string("cannot open: ") + kIsADirectory;
        return Access::isDirectory;
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = "cannot open: " + systemReason(errno);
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

std::string writeFailureReason(const std::string& path) {
    errno = 0;
    const int directory = isDirectory(path);
    if (directory == 1) return kIsADirectory;
    // Opening for appending tells the system's reason and changes no file
    // that is there; one made only to ask is removed again.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) return systemReason(errno);
    std::fclose(file);
    if (directory == -1) std::remove(path.c_str());
    return "cannot be written";
}

}  // namespace ecc200cli
