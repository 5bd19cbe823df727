// PNG files through stb_image_write's encoder.
#include <stb_image_write.h>

#include <cstdio>
#include <vector>

#include "image/pixel_image.h"
#include "platform/platform.h"

namespace ecc200 {
namespace {

struct PngSink {
    FILE* file;
    bool complete;
};

void writeToSink(void* context, void* data, int size) {
    PngSink& sink = *static_cast<PngSink*>(context);
    if (size > 0 && std::fwrite(data, 1, static_cast<size_t>(size), sink.file) != static_cast<size_t>(size))
        sink.complete = false;
}

}  // namespace

bool savePngFile(const PixelImage& image, const char* path) {
    if (path == nullptr || image.pixels == nullptr || image.width < 1 || image.height < 1)
        return false;
    // The picture's bytes are blue, green, red; PNG wants red, green, blue.
    std::vector<uint8_t> rgb;
    try {
        rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    } catch (...) {
        return false;
    }
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = image.pixels[i + 2];
        rgb[i + 1] = image.pixels[i + 1];
        rgb[i + 2] = image.pixels[i];
    }
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    PngSink sink{file, true};
    const int written = stbi_write_png_to_func(writeToSink, &sink, image.width, image.height, 3, rgb.data(),
                                               image.width * 3);
    const bool closed = std::fclose(file) == 0;
    return written != 0 && sink.complete && closed;
}

}  // namespace ecc200
