// The decode loop on a blank 2000 x 2000 picture: with a 100 ms limit it must
// stop on its budget; with a large one it walks the whole search pattern and
// stops at its end. Also the 100000 x 1 picture, whose pattern is mostly
// outside it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "api/decode_driver.h"
#include "image/pixel_image.h"

namespace {

using namespace ecc200;

void decodeBlank(benchmark::State& state, int width, int height, int limitMs) {
    unsigned char output[2 * 1558];
    int32_t length = 0;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PixelImage* image = createPixelImage(width, height);
        if (image == nullptr) {
            state.SkipWithError("picture allocation failed");
            break;
        }
        std::memset(image->pixels, 255, static_cast<size_t>(width) * height * 3);
        state.ResumeTiming();
        result = runDecodeLoop(ImagePtr(image), output, &length, limitMs);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0) state.SkipWithError("a blank picture decoded");
}

void blank2000With100ms(benchmark::State& state) { decodeBlank(state, 2000, 2000, 100); }
void blank2000WholePattern(benchmark::State& state) { decodeBlank(state, 2000, 2000, 1000000); }
void longThinWholePattern(benchmark::State& state) { decodeBlank(state, 100000, 1, 1000000); }

}  // namespace

BENCHMARK(blank2000With100ms)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(blank2000WholePattern)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(longThinWholePattern)->Unit(benchmark::kMillisecond)->Iterations(5);
