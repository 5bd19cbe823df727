// Every allocation of the full reader that can fail goes through here, so
// that a test can make the n-th one fail and watch the reader report it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/pixel_image.h"

namespace ecc200 {

// Zero-filled memory for count items of size bytes, or null (also when the
// product overflows). Free with std::free.
void* readerCalloc(size_t count, size_t size);

// For memory that code below the reader allocates (a bitmap capture): true
// when the test hook picks this allocation, which the caller then treats as
// failed.
bool hookedAllocationFails();

// For memory that a standard container takes next: throws std::bad_alloc
// when the test hook picks this allocation, so the container's own failure
// path is taken.
void readerAllocationPoint();

// createPixelImage counted as one reader allocation.
PixelImage* readerCreatePixelImage(int32_t width, int32_t height);

// Test hook: from now on the n-th reader allocation (counting from 1) fails,
// and only that one; 0 switches failures off. Process-wide.
void failReaderAllocation(int64_t n);

// Whether the failure set by failReaderAllocation has happened.
bool readerAllocationFailed();

}  // namespace ecc200
