#include "js_entry.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "ecc200.h"
#include "picture_decoding.h"
#include "result_json.h"

namespace {

// Frees a result on every way out.
struct ResultOwner {
    ecc200_result* result = nullptr;
    ~ResultOwner() { ecc200_result_free(result); }
};

// A malloc'd copy of the text, for the JavaScript side to read and free.
char* handOut(const std::string& json) {
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    if (copy != nullptr) std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

char* statusOnly(int status) {
    try {
        return handOut(ecc200js::resultJson(status, nullptr, 0, 0));
    } catch (...) {
        return nullptr;
    }
}

bool optionsFrom(const int* settings, ecc200_options& options) {
    ecc200_options_init(&options);
    if (settings == nullptr) return true;
    options.effort = settings[ECC200JS_EFFORT];
    options.max_symbols = settings[ECC200JS_MAX_SYMBOLS];
    options.time_limit_ms = settings[ECC200JS_TIME_LIMIT];
    options.sizes = static_cast<unsigned>(settings[ECC200JS_SIZES]);
    options.strategies = static_cast<unsigned>(settings[ECC200JS_STRATEGIES]);
    options.max_pixels = settings[ECC200JS_MAX_PIXELS];
    options.threads = settings[ECC200JS_THREADS];
    options.quality = settings[ECC200JS_QUALITY];
    return settings[ECC200JS_MAX_PIXELS] > 0;
}

// Reads the region of interest of a picture whose rows are stride bytes apart.
char* readRegion(const unsigned char* pixels, int width, int height, int stride, int format, int bytesPerPixel,
                 const int* settings) {
    ecc200_options options;
    if (pixels == nullptr || width < 1 || height < 1 || !optionsFrom(settings, options))
        return statusOnly(ECC200_STATUS_INVALID_ARGUMENT);
    int x = 0;
    int y = 0;
    int w = width;
    int h = height;
    if (settings != nullptr && settings[ECC200JS_ROI_WIDTH] != 0) {
        x = settings[ECC200JS_ROI_X];
        y = settings[ECC200JS_ROI_Y];
        w = settings[ECC200JS_ROI_WIDTH];
        h = settings[ECC200JS_ROI_HEIGHT];
        if (x < 0 || y < 0 || w < 1 || h < 1 || x > width - w || y > height - h)
            return statusOnly(ECC200_STATUS_INVALID_ARGUMENT);
    }
    const ecc200_image image{pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) +
                                 static_cast<size_t>(x) * static_cast<size_t>(bytesPerPixel),
                             w, h, stride, format};
    ResultOwner owner;
    const int status = ecc200_read_image(&image, &options, &owner.result);
    try {
        return handOut(ecc200js::resultJson(owner.result != nullptr ? status : ECC200_STATUS_OUT_OF_MEMORY,
                                            owner.result, x, y));
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

extern "C" char* ecc200js_read_pixels(const unsigned char* pixels, int width, int height, int channels,
                                      const int* settings) {
    int format = 0;
    switch (channels) {
        case 1: format = ECC200_GRAY8; break;
        case 3: format = ECC200_RGB24; break;
        case 4: format = ECC200_RGBA32; break;
        default: return statusOnly(ECC200_STATUS_INVALID_ARGUMENT);
    }
    if (width < 1 || height < 1 || width > INT32_MAX / channels) return statusOnly(ECC200_STATUS_INVALID_ARGUMENT);
    return readRegion(pixels, width, height, width * channels, format, channels, settings);
}

extern "C" char* ecc200js_read_picture(const unsigned char* bytes, int length, const int* settings) {
    ecc200_options options;
    if (!optionsFrom(settings, options)) return statusOnly(ECC200_STATUS_INVALID_ARGUMENT);
    ecc200js::DecodedPicture picture = [&] {
        try {
            return ecc200js::decodePicture(bytes, length, options.max_pixels);
        } catch (const std::bad_alloc&) {
            return ecc200js::DecodedPicture{ECC200_STATUS_OUT_OF_MEMORY, 0, 0};
        }
    }();
    if (picture.status != ECC200_STATUS_DECODED) return statusOnly(picture.status);
    return readRegion(picture.pixels.get(), picture.width, picture.height, picture.width * 4, ECC200_RGBA32, 4,
                      settings);
}

extern "C" void ecc200js_free(char* json) { std::free(json); }
