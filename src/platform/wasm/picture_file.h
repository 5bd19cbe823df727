// A picture file open for stb_image: regular files only (a directory cannot
// be read, and a pipe or a device could block the call or never end), closed
// on every way out.
#pragma once

#include <cstdio>

namespace ecc200 {

class PictureFile {
public:
    explicit PictureFile(const char* path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    FILE* get() const { return file_; }
    // The width and height of the header, read without decoding the pixels
    // (the file is left at its start); false when it is no picture stb_image
    // reads or announces no pixels.
    bool headerSize(int& width, int& height) const;

private:
    FILE* file_ = nullptr;
};

}  // namespace ecc200
