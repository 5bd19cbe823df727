// A pixel view and an options struct made from the input -> ecc200_read_image,
// the full reader: the exact search continued past each symbol, then the
// strategies, as the options allow.
//
// The reader's time limit is in milliseconds of the platform's tick count.
// This target defines that tick count itself (the static library then links
// without its own): every reading of the clock is one millisecond after the
// last, so a limit of N is N readings and the search explores the same on
// every machine. The search runs on the calling thread only (threads = 1;
// more threads would make the readings depend on scheduling); negative thread
// counts are passed on, and refused. An options size that leaves the thread
// count out (its default is the machine's cores) comes with a negative time
// limit: the options and the picture are read, nothing is searched.
//
// Input: width and height bytes (1 + value % 64 each), a format byte (value
// % 7: 0 and 6 are not formats), a stride byte (0: 0, the packed rows; 255:
// one byte less than a row; otherwise the row plus value % 16 bytes), a mode
// byte, a max_symbols byte (value % 4), a sizes byte (value % 8), two
// strategy bytes (little-endian), a threads byte (signed), a pixel-limit byte
// (0: the default; otherwise 64 x value pixels) and an options-size byte.
// Mode bit 0: two colours of four bytes follow (the first bytes of each used
// as the format's pixel), then one bit a pixel, most significant first;
// clear: the pixel bytes as they are. Bits 1-2: the time limit, 40, 2000, 0
// or -1. Bits 3-4: the options size: this header's struct, an older one
// without max_pixels, an older one that ends after max_symbols, or the
// options-size byte itself. Bit 5: exact. Bit 6: a null view. Bit 7: a null
// pixel pointer. Bytes past the input's end read 0.
//
// The options are handed over in a heap block of exactly their size (of the
// size field alone when the size given is smaller) and the pixels in one of
// exactly the bytes the view covers, so that a read past either is caught. Besides the sanitizers the target checks the result
// against the options: status, symbol count, each symbol's fields, text and
// strategy.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ecc200.h"
#include "fuzz_support.h"
#include "reader/picture_intake.h"
#include "stepping_clock.h"

namespace {

constexpr int kMaxSide = 64;
constexpr int kTimeLimits[] = {40, 2000, 0, -1};

bool validUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        size_t more = *p < 0x80 ? 0 : (*p >= 0xC2 && *p <= 0xDF) ? 1 : (*p >= 0xE0 && *p <= 0xEF) ? 2
                                     : (*p >= 0xF0 && *p <= 0xF4) ? 3 : 4;
        if (more == 4) return false;
        for (size_t k = 1; k <= more; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;  // the terminator stops this too
        p += more + 1;
    }
    return true;
}

bool singleBit(unsigned int v) { return v != 0 && (v & (v - 1)) == 0; }

void checkSymbol(const ecc200_symbol& s, const ecc200_options& options, bool exact) {
    if (s.length < 0 || s.data == nullptr || s.data[s.length] != 0) __builtin_trap();
    if (s.text != nullptr && !validUtf8(s.text)) __builtin_trap();
    if (s.eci_count < 0 || (s.eci_count > 0 && s.ecis == nullptr)) __builtin_trap();
    for (int i = 0; i < s.eci_count; ++i) {
        if (s.ecis[i].position < 0 || s.ecis[i].position > s.length) __builtin_trap();
        if (i > 0 && s.ecis[i].position < s.ecis[i - 1].position) __builtin_trap();
    }
    if (s.rows < 8 || s.rows > 144 || s.columns < 10 || s.columns > 144) __builtin_trap();
    for (const ecc200_point& c : s.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) __builtin_trap();
    if (s.errors_corrected < 0 || s.errors_corrected > s.error_capacity) __builtin_trap();
    if (s.symbology_identifier[3] != '\0') __builtin_trap();
    if (exact) {
        if (s.strategy != 0 || s.gs1 != 0 || s.macro != 0 || s.structured_append != 0 ||
            s.symbology_identifier[0] != '\0')
            __builtin_trap();
        return;
    }
    if (s.strategy != 0 && (!singleBit(s.strategy) || (s.strategy & options.strategies) == 0))
        __builtin_trap();
    if (s.mirrored != 0 && s.strategy != ECC200_STRATEGY_MIRROR) __builtin_trap();
    if (std::memcmp(s.symbology_identifier, "]d", 2) != 0 || s.symbology_identifier[2] < '1' ||
        s.symbology_identifier[2] > '6')
        __builtin_trap();
    if (s.macro != 0 && s.macro != 5 && s.macro != 6) __builtin_trap();
    if (s.structured_append != 0 && (s.sa_position < 1 || s.sa_position > 16)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ecc200::fuzz::InputReader input(data, size);
    const int width = 1 + input.byte() % kMaxSide;
    const int height = 1 + input.byte() % kMaxSide;
    const int format = input.byte() % 7;
    const uint8_t strideChoice = input.byte();
    const uint8_t mode = input.byte();
    ecc200_options options;
    ecc200_options_init(&options);
    options.max_symbols = input.byte() % 4;
    options.sizes = input.byte() % 8;
    options.strategies = input.word();
    const auto threads = static_cast<int8_t>(input.byte());
    options.threads = threads < 0 ? threads : 1;
    const uint8_t pixelLimit = input.byte();
    if (pixelLimit != 0) options.max_pixels = 64LL * pixelLimit;
    const uint8_t sizeByte = input.byte();
    options.time_limit_ms = kTimeLimits[(mode >> 1) & 3];
    options.exact = (mode >> 5) & 1;
    const size_t sizeChoices[] = {sizeof(ecc200_options), offsetof(ecc200_options, max_pixels),
                                  offsetof(ecc200_options, sizes), sizeByte};
    const size_t optionsSize = sizeChoices[(mode >> 3) & 3];
    options.size = static_cast<unsigned int>(optionsSize);
    if (optionsSize < offsetof(ecc200_options, threads) + sizeof(int)) options.time_limit_ms = -1;
    const bool nullView = (mode & 0x40) != 0;
    const bool nullPixels = (mode & 0x80) != 0;

    // The view: exactly the bytes that its rows cover.
    const int bpp = ecc200::viewBytesPerPixel(format);
    const size_t rowBytes = static_cast<size_t>(width) * (bpp > 0 ? bpp : 1);
    int stride = 0;
    if (strideChoice == 255) {
        stride = static_cast<int>(rowBytes) - 1;
    } else if (strideChoice != 0) {
        stride = static_cast<int>(rowBytes) + strideChoice % 16;
    }
    const size_t step = stride > 0 ? static_cast<size_t>(stride) : rowBytes;
    std::vector<uint8_t> pixels(static_cast<size_t>(height - 1) * step + rowBytes, 0xFF);
    if ((mode & 1) != 0) {
        uint8_t colours[2][4];
        for (auto& colour : colours)
            for (auto& channel : colour) channel = input.byte();
        const size_t pixelSize = bpp > 0 ? bpp : 1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t p = static_cast<size_t>(y) * width + x;
                if (p / 8 >= input.restSize()) break;
                const int bit = (input.rest()[p / 8] >> (7 - p % 8)) & 1;
                std::memcpy(&pixels[y * step + x * pixelSize], colours[bit], pixelSize);
            }
        }
    } else {
        std::memcpy(pixels.data(), input.rest(),
                    input.restSize() < pixels.size() ? input.restSize() : pixels.size());
    }
    const ecc200_image view{nullPixels ? nullptr : pixels.data(), width, height, stride, format};

    // The options in a block of exactly their size; a caller's struct holds
    // its size field at least, whatever value it gives it.
    const size_t blockSize = optionsSize > sizeof options.size ? optionsSize : sizeof options.size;
    void* block = std::malloc(blockSize);
    if (block == nullptr) return 0;
    std::memcpy(block, &options, blockSize < sizeof options ? blockSize : sizeof options);
    const auto* passed = static_cast<const ecc200_options*>(block);

    ecc200_result* result = nullptr;
    const int status = ecc200_read_image(nullView ? nullptr : &view, passed, &result);
    std::free(block);
    if (result == nullptr) {
        if (status != ECC200_STATUS_OUT_OF_MEMORY) __builtin_trap();
        return 0;
    }
    if (result->status != status || status < ECC200_STATUS_DECODED || status > ECC200_STATUS_TOO_LARGE)
        __builtin_trap();
    if ((status == ECC200_STATUS_DECODED) != (result->symbol_count > 0)) __builtin_trap();
    if (result->symbol_count > 0 && result->symbols == nullptr) __builtin_trap();
    // What the reader was given, as it reads it: fields past the size keep their defaults.
    ecc200_options effective;
    ecc200_options_init(&effective);
    if (optionsSize <= sizeof effective) std::memcpy(&effective, &options, optionsSize);
    const bool exact = effective.exact != 0;
    if (exact && result->symbol_count > 1) __builtin_trap();
    if (!exact && effective.max_symbols > 0 && result->symbol_count > effective.max_symbols)
        __builtin_trap();
    if ((nullView || nullPixels) && status != ECC200_STATUS_INVALID_ARGUMENT) __builtin_trap();
    if (bpp == 0 && status != ECC200_STATUS_INVALID_ARGUMENT) __builtin_trap();
    for (int i = 0; i < result->symbol_count; ++i) checkSymbol(result->symbols[i], effective, exact);
    ecc200_result_free(result);
    return 0;
}
