// The seam between the library and the operating system. Nothing outside
// src/platform/ includes an operating-system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#ifndef _WIN32
#include <mutex>
#endif

#include "ecc200.h"

namespace ecc200 {

struct PixelImage;

// Milliseconds from a fixed start, wrapping at 2^32 like GetTickCount.
uint32_t tickCount();

// Any bitmap copied to 24-bit blue/green/red, top row stored first; null when
// the handle cannot be described or copied.
PixelImage* captureBitmap(HBITMAP bitmap);

// A picture file at its natural size, as a bitmap that belongs to the caller.
HBITMAP loadPictureFile(const char* path);

// Decides on a picture's size once it is known and before its pixels are
// allocated: ECC200_STATUS_DECODED (0) to go on, or the status that the load
// is to end with.
using AdmitPictureSize = int (*)(int32_t width, int32_t height, void* user);

struct PictureFileImage {
    int status;         // ECC200_STATUS_DECODED when image is set
    PixelImage* image;  // the caller's to destroy; null otherwise
};

// A picture file as a new picture with the pixels that capturing
// loadPictureFile's bitmap gives, made without that bitmap where the
// platform can. Statuses: DECODED, CANNOT_LOAD, OUT_OF_MEMORY, or admit's.
PictureFileImage loadPictureFileImage(const char* path, AdmitPictureSize admit, void* user);

// Deletes a bitmap made by loadPictureFile (DeleteObject on Windows).
bool deleteBitmap(HBITMAP bitmap);

// The width and height that a picture file announces, read without decoding
// its pixels; false when the file is not a picture that loadPictureFile reads.
bool pictureFileSize(const char* path, int32_t& width, int32_t& height);

// The width and height of a bitmap; false when the handle names no bitmap.
bool bitmapSize(HBITMAP bitmap, int32_t& width, int32_t& height);

// Writes the picture as a PNG file (replacing one of that name); false when
// it cannot be written completely.
bool savePngFile(const PixelImage& image, const char* path);

// Appends count bytes in the character set of the ECI (ISO/IEC 8859-1 for ECI 3) to out as
// UTF-8. False, with out as it was, for an ECI whose character set the platform does not
// convert, or bytes that are not valid in it.
bool convertToUtf8(int eci, const uint8_t* bytes, size_t count, std::string& out);

// Processors available to this process; at least 1.
int hardwareThreads();

// Runs work(index, user) once for every index 0 .. count - 1 and returns when
// all have returned: index 0 on the calling thread, the others each on a new
// thread. An index whose thread cannot be started runs on the calling thread
// after index 0, so every index runs whatever the system allows.
void runWorkers(int count, void (*work)(int index, void* user), void* user);

// A lock for state that threads share (lock and unlock, as std::mutex):
// std::mutex itself where the standard library has it; on Windows, whose
// cross compiler's thread model has none, the system's critical section.
#ifdef _WIN32
class PlatformLock {
public:
    PlatformLock();
    ~PlatformLock();
    PlatformLock(const PlatformLock&) = delete;
    PlatformLock& operator=(const PlatformLock&) = delete;
    void lock();
    void unlock();

private:
    alignas(8) unsigned char section_[64];  // a CRITICAL_SECTION (24 or 40 bytes)
};
#else
using PlatformLock = std::mutex;
#endif

// Holds lock from its construction to the end of its scope.
class PlatformLockHold {
public:
    explicit PlatformLockHold(PlatformLock& lock) : lock_(lock) { lock_.lock(); }
    ~PlatformLockHold() { lock_.unlock(); }
    PlatformLockHold(const PlatformLockHold&) = delete;
    PlatformLockHold& operator=(const PlatformLockHold&) = delete;

private:
    PlatformLock& lock_;
};

}  // namespace ecc200
