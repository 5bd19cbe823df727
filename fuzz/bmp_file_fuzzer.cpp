// BMP file bytes -> the library's BMP reader, with a fixed and with the
// adaptive threshold -> the decode loop, its limit counted in region attempts
// (128) so that the run does not depend on the machine.
#include <cstddef>
#include <cstdint>

#include "counted_decode_loop.h"
#include "ecc200.h"
#include "fuzz_support.h"
#include "image/bmp_reader.h"

namespace {

constexpr int32_t kAttemptLimit = 128;
constexpr int32_t kThresholds[] = {128, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ecc200::fuzz::ScratchFile file(".bmp");
    if (!file.write(data, size)) return 0;
    for (const int32_t threshold : kThresholds) {
        unsigned char output[ECC200_MAX_MESSAGE];
        int32_t length = -1;
        const int result = ecc200::fuzz::runCountedDecodeLoop(
            ecc200::readBmpFile(file.path(), threshold), output, &length, kAttemptLimit);
        if (result == 1 && (length < 0 || length > ECC200_MAX_MESSAGE)) __builtin_trap();
    }
    return 0;
}
