// Time per picture of a whole decode: a 640 x 480 picture with one 24x24
// symbol (6-pixel modules) read from a BMP file with the fixed and the
// adaptive threshold, the same picture in colour through the decode loop, and
// a blank 640 x 480 picture with the reader's default limit of 5000 ms, which
// ends on the exhausted search pattern.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/decode_driver.h"
#include "ecc200.h"
#include "image/bmp_reader.h"
#include "image/pixel_image.h"
#include "support/bmp_writer.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace {

using namespace ecc200;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDefaultLimitMs = 5000;
const char kMessage[] = "Benchmark symbol of 24x24 modules: 0123456789";

// Where the symbol's centre lies: on the search's first cross, or off it so
// that the search needs its second level.
enum class Placement { centred, offTheFirstCross };

PixelImage* symbolPicture(Placement placement, bool colour) {
    testing::ModuleMatrix matrix;
    if (!testing::zintEncode(kMessage, {"--vers=8"}, matrix)) return nullptr;
    testing::RenderOptions options;
    options.moduleSize = 6.0;
    options.pictureWidth = kWidth;
    options.pictureHeight = kHeight;
    if (placement == Placement::offTheFirstCross) {
        options.hasCenter = true;
        options.center = {500, 370};
    }
    if (colour) {
        options.foreground = {20, 30, 110};
        options.background = {255, 250, 215};
    }
    return testing::renderSymbol(matrix, options).image;
}

PixelImage* blankPicture() {
    PixelImage* image = createPixelImage(kWidth, kHeight);
    if (image != nullptr) std::memset(image->pixels, 255, size_t(kWidth) * kHeight * 3);
    return image;
}

std::string pictureFile(PixelImage* image, const std::string& name) {
    if (image == nullptr) return {};
    const std::string path = testing::scratchPath(name);
    const bool written = testing::writeBmp24(*image, path);
    destroyPixelImage(image);
    return written ? path : std::string();
}

void decodeFile(benchmark::State& state, const std::string& path, int threshold, bool expectMessage) {
    if (path.empty()) {
        state.SkipWithError("no picture (is zint installed?)");
        return;
    }
    std::vector<unsigned char> output(ECC200_MAX_MESSAGE);
    int length = 0;
    int result = 0;
    for (auto _ : state) {
        result = DataMatrixDecodeBitmapFile(path.c_str(), output.data(), &length, threshold, kDefaultLimitMs);
        benchmark::DoNotOptimize(result);
    }
    const bool right = result == 1 && std::string(reinterpret_cast<char*>(output.data()), length) == kMessage;
    if (expectMessage != right) state.SkipWithError(expectMessage ? "the symbol did not decode" : "a blank picture decoded");
}

void symbolFixedThreshold(benchmark::State& state) {
    static const std::string path = pictureFile(symbolPicture(Placement::centred, false), "bench_symbol.bmp");
    decodeFile(state, path, 128, true);
}

void symbolAdaptiveThreshold(benchmark::State& state) {
    static const std::string path = pictureFile(symbolPicture(Placement::centred, false), "bench_symbol.bmp");
    decodeFile(state, path, 0, true);
}

void symbolOffTheFirstCrossFixedThreshold(benchmark::State& state) {
    static const std::string path =
        pictureFile(symbolPicture(Placement::offTheFirstCross, false), "bench_symbol_off_cross.bmp");
    decodeFile(state, path, 128, true);
}

// The share of the file decodes that is reading and binarising the file.
void readFileOnly(benchmark::State& state) {
    static const std::string path = pictureFile(symbolPicture(Placement::centred, false), "bench_symbol.bmp");
    for (auto _ : state) {
        PixelImage* image = readBmpFile(path.c_str(), 128);
        benchmark::DoNotOptimize(image);
        destroyPixelImage(image);
    }
}

void blankDefaultLimit(benchmark::State& state) {
    static const std::string path = pictureFile(blankPicture(), "bench_blank.bmp");
    decodeFile(state, path, 128, false);
}

// The colour picture goes to the loop as it is; the loop frees it, so every
// iteration gets a copy (made outside the timing).
void decodeColour(benchmark::State& state, Placement placement) {
    PixelImage* original = symbolPicture(placement, true);
    if (original == nullptr) {
        state.SkipWithError("no picture (is zint installed?)");
        return;
    }
    std::vector<unsigned char> output(ECC200_MAX_MESSAGE);
    int32_t length = 0;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PixelImage* copy = createPixelImage(kWidth, kHeight);
        if (copy != nullptr) std::memcpy(copy->pixels, original->pixels, size_t(kWidth) * kHeight * 3);
        state.ResumeTiming();
        result = runDecodeLoop(ImagePtr(copy), output.data(), &length, kDefaultLimitMs);
        benchmark::DoNotOptimize(result);
    }
    destroyPixelImage(original);
    if (result != 1 || std::string(reinterpret_cast<char*>(output.data()), length) != kMessage) {
        state.SkipWithError("the colour symbol did not decode");
    }
}

void symbolColourLoop(benchmark::State& state) { decodeColour(state, Placement::centred); }
void symbolOffTheFirstCrossColourLoop(benchmark::State& state) { decodeColour(state, Placement::offTheFirstCross); }

}  // namespace

BENCHMARK(symbolFixedThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(symbolAdaptiveThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(symbolColourLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(symbolOffTheFirstCrossFixedThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(symbolOffTheFirstCrossColourLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(readFileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(blankDefaultLimit)->Unit(benchmark::kMillisecond)->Iterations(5);
