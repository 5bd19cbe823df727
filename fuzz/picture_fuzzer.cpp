// A small picture made from the input -> the decode loop, its time limit
// counted in region attempts so that the run does not depend on the machine.
//
// Input: width byte, height byte (each taken as 1 + value % 96), a mode byte,
// then the pixels top row first. Mode bit 0 clear: three bytes a pixel (blue,
// green, red). Set: two colours of three bytes follow, then one bit a pixel
// (most significant bit first) choosing between them, so that a mutated
// symbol drawing stays a drawing. Pixels past the input's end are white.
// Mode bits 1-2 pick the limit: 64, 512, 0 or -1 attempts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "counted_decode_loop.h"
#include "ecc200.h"
#include "fuzz_support.h"
#include "image/pixel_image.h"

namespace {

constexpr int kMaxSide = 96;
constexpr int32_t kAttemptLimits[] = {64, 512, 0, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ecc200::fuzz::InputReader input(data, size);
    const int width = 1 + input.byte() % kMaxSide;
    const int height = 1 + input.byte() % kMaxSide;
    const uint8_t mode = input.byte();
    const bool twoColours = (mode & 1) != 0;
    const int32_t attemptLimit = kAttemptLimits[(mode >> 1) & 3];
    uint8_t colours[2][3];
    if (twoColours) {
        for (auto& colour : colours)
            for (auto& channel : colour) channel = input.byte();
    }

    ecc200::PixelImage* image = ecc200::createPixelImage(width, height);
    if (image == nullptr) return 0;
    const uint8_t* bytes = input.rest();
    const size_t available = input.restSize();
    if (twoColours) {
        ecc200::fuzz::paintFromBits(*image, bytes, available, colours);
    } else {
        const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::memset(image->pixels, 0xFF, pixelCount * 3);
        std::memcpy(image->pixels, bytes, available < pixelCount * 3 ? available : pixelCount * 3);
    }

    unsigned char output[ECC200_MAX_MESSAGE];
    int32_t length = -1;
    uint32_t attempts = 0;
    const int result =
        ecc200::fuzz::runCountedDecodeLoop(image, output, &length, attemptLimit, &attempts);
    if (result == 1 && (length < 0 || length > ECC200_MAX_MESSAGE)) __builtin_trap();
    // A negative limit makes no search at all; otherwise each pass stops one
    // attempt past the limit, and the loop starts no pass beyond it.
    if (attemptLimit < 0 && (result != 0 || length != -1 || attempts != 0)) __builtin_trap();
    if (attemptLimit >= 0 && attempts > 2 * static_cast<uint32_t>(attemptLimit) + 1) __builtin_trap();
    return 0;
}
