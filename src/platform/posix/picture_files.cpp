#include "platform/posix/picture_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/posix/pixbuf_decoding.h"

namespace ecc200 {
namespace {

// An open file, closed with its owner.
class OpenFile {
public:
    explicit OpenFile(const char* path) : file_(std::fopen(path, "rb")) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    FILE* get() const { return file_; }

private:
    FILE* file_;
};

bool isRegularFile(const char* path) {
    struct stat status {};
    return path != nullptr && stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

enum class PictureFormat { png, jpeg, bmp, other };

// The format the file's first bytes show, the file left at its start.
PictureFormat formatOf(FILE* file) {
    uint8_t start[8] = {};
    const size_t count = std::fread(start, 1, sizeof start, file);
    std::rewind(file);
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count >= 8 && std::equal(png, png + 8, start)) return PictureFormat::png;
    if (count >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF) return PictureFormat::jpeg;
    if (count >= 2 && start[0] == 'B' && start[1] == 'M') return PictureFormat::bmp;
    return PictureFormat::other;
}

}  // namespace

DecodeOutcome decodePictureFile(const char* path, PictureTarget& target) {
    if (!isRegularFile(path)) return DecodeOutcome::failed;
    DecodeOutcome outcome = DecodeOutcome::deferred;
    {
        OpenFile file(path);
        if (file.get() == nullptr) return DecodeOutcome::failed;
        switch (formatOf(file.get())) {
            case PictureFormat::png: outcome = decodePng(file.get(), target); break;
            case PictureFormat::jpeg: outcome = decodeJpeg(file.get(), target); break;
            case PictureFormat::bmp: outcome = decodeBmp(file.get(), target); break;
            case PictureFormat::other: break;
        }
    }
    if (outcome != DecodeOutcome::deferred) return outcome;
    return decodeWithPixbuf(path, target);
}

bool announcedPictureSize(const char* path, int32_t& width, int32_t& height) {
    if (!isRegularFile(path)) return false;
    {
        OpenFile file(path);
        if (file.get() == nullptr) return false;
        switch (formatOf(file.get())) {
            case PictureFormat::png: return pngHeaderSize(file.get(), width, height);
            case PictureFormat::jpeg: return jpegHeaderSize(file.get(), width, height);
            case PictureFormat::bmp:
                if (bmpHeaderSize(file.get(), width, height)) return true;
                break;
            case PictureFormat::other: break;
        }
    }
    return pixbufHeaderSize(path, width, height);
}

}  // namespace ecc200
