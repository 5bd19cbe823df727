// The WebAssembly build's C entry (js/native/), built natively: pixels or an
// encoded picture from the input -> ecc200js_read_pixels or
// ecc200js_read_picture -> the JSON text the JavaScript package parses.
//
// Like the reader target, this one defines the platform's tick count (every
// reading one millisecond after the last) so that a time limit of N is N
// readings on every machine; the search runs on the calling thread.
//
// Input: a mode byte, then for pixels (bit 0 clear) width and height bytes
// (1 + value % 64 each), a channels byte (value % 5: 1, 3 and 4 are formats,
// 0 and 2 are not), four region bytes used when bit 1 is set (x, y, width,
// height, each value % 80, so that some lie outside the picture) and the
// pixels, top row first, bytes past the input's end reading 0; for an
// encoded picture (bit 0 set) a pixel-limit byte (0: the default; otherwise
// 64 x value pixels) and the file's bytes. Bits 2-3 pick the time limit (40,
// 400, 0 or -1), bits 4-5 the effort (0 is not an effort), bit 6 every
// symbol. Besides the sanitizers the target checks that the text it gets is
// one JSON object: strings closed, brackets balanced, a status first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ecc200.h"
#include "fuzz_support.h"
#include "js_entry.h"
#include "stepping_clock.h"

namespace {

constexpr int kTimeLimits[] = {40, 400, 0, -1};

// Strings closed, brackets balanced and never below zero, no raw control
// character inside a string.
bool wellFormedObject(const char* json) {
    if (std::strncmp(json, "{\"status\":\"", 11) != 0) return false;
    int depth = 0;
    bool inString = false;
    for (const char* p = json; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (inString) {
            if (c < 0x20) return false;
            if (c == '\\') {
                if (p[1] == '\0') return false;
                ++p;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth < 0) return false;
            if (depth == 0 && p[1] != '\0') return false;
        }
    }
    return !inString && depth == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ecc200::fuzz::InputReader input(data, size);
    const uint8_t mode = input.byte();
    int settings[ECC200JS_SETTING_COUNT] = {};
    settings[ECC200JS_EFFORT] = (mode >> 4) & 3;
    settings[ECC200JS_MAX_SYMBOLS] = (mode & 0x40) != 0 ? 0 : 1;
    settings[ECC200JS_TIME_LIMIT] = kTimeLimits[(mode >> 2) & 3];
    settings[ECC200JS_SIZES] = ECC200_SIZES_ALL;
    settings[ECC200JS_STRATEGIES] = static_cast<int>(ECC200_STRATEGY_ALL);
    settings[ECC200JS_MAX_PIXELS] = 100000000;
    settings[ECC200JS_THREADS] = 1;

    char* json = nullptr;
    if ((mode & 1) == 0) {
        const int width = 1 + input.byte() % 64;
        const int height = 1 + input.byte() % 64;
        const int channels = input.byte() % 5;
        uint8_t region[4];
        for (auto& r : region) r = static_cast<uint8_t>(input.byte() % 80);
        if ((mode & 2) != 0) {
            settings[ECC200JS_ROI_X] = region[0];
            settings[ECC200JS_ROI_Y] = region[1];
            settings[ECC200JS_ROI_WIDTH] = region[2];
            settings[ECC200JS_ROI_HEIGHT] = region[3];
        }
        // Exactly the bytes the picture covers, so that a read past them is caught.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * (channels > 0 ? channels : 1));
        for (auto& p : pixels) p = input.byte();
        json = ecc200js_read_pixels(pixels.data(), width, height, channels, settings);
    } else {
        const int limit = input.byte();
        if (limit != 0) settings[ECC200JS_MAX_PIXELS] = 64 * limit;
        std::vector<uint8_t> file(input.rest(), input.rest() + input.restSize());
        json = ecc200js_read_picture(file.empty() ? nullptr : file.data(), static_cast<int>(file.size()), settings);
    }
    if (json != nullptr && !wellFormedObject(json)) __builtin_trap();
    ecc200js_free(json);
    return 0;
}
