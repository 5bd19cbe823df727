// The edge cache on a noise picture: filling every entry once (the first
// question about each pixel), and answering from filled entries the
// questions the search asks (15 at seeds, 10 in the tracer, single codes in
// trails and across edges).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "image/pixel_image.h"
#include "locate/edge_cache.h"

namespace {

using namespace ecc200;

constexpr int kSide = 1000;

// The fixed seed and mt19937's specified sequence give the same noise in every run, so timings
// compare like with like. The caller destroys the picture.
PixelImage* noisePicture() {
    PixelImage* image = createPixelImage(kSide, kSide);
    if (image == nullptr) return nullptr;
    std::mt19937 rng(7);
    for (size_t i = 0; i < static_cast<size_t>(kSide) * kSide * 3; ++i)
        image->pixels[i] = static_cast<uint8_t>(rng());
    return image;
}

void fillAll(benchmark::State& state) {
    PixelImage* image = noisePicture();
    if (image == nullptr) {
        state.SkipWithError("picture allocation failed");
        return;
    }
    for (auto _ : state) {
        // Clearing inside the timed loop makes every iteration start from an empty cache; the cost
        // of clearing is therefore part of the result.
        clearEdgeCacheStorage(*image);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                benchmark::DoNotOptimize(edgeCacheLookup(*image, x, y, 15));
    }
    // One item is one pixel, so an iteration counts 1000 * 1000 = 1000000 items.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    destroyPixelImage(image);
}

// The mask is a compile-time constant, so the choice between the three cache functions below can
// be settled by the compiler instead of being timed for each pixel.
template <int kMask>
void answerFilled(benchmark::State& state) {
    PixelImage* image = noisePicture();
    if (image == nullptr) {
        state.SkipWithError("picture allocation failed");
        return;
    }
    // Fills the cache before timing starts. Mask 15 contains the bits of 10 and 2, so one pass
    // serves each mask measured here.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) edgeCacheMagnitude(*image, x, y, 15);
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (kMask == 15)
                    benchmark::DoNotOptimize(edgeCacheLookup(*image, x, y, kMask));
                else if (kMask == 10)
                    benchmark::DoNotOptimize(edgeCacheStrength(*image, x, y, kMask));
                else
                    benchmark::DoNotOptimize(edgeCacheMagnitude(*image, x, y, kMask));
            }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    destroyPixelImage(image);
}

}  // namespace

BENCHMARK(fillAll)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(answerFilled, 15)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(answerFilled, 10)->Unit(benchmark::kMillisecond);
// Mask 2 is neither 15 nor 10, so this run measures edgeCacheMagnitude.
BENCHMARK_TEMPLATE(answerFilled, 2)->Unit(benchmark::kMillisecond);
