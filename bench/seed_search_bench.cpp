// Wall time of the seed search on 1, 2, 4 and 8 threads, side by side in one
// run (compare the rows of one picture): an 800 x 800 clutter picture with no
// symbol, walked to the end of the search pattern; a blank 1600 x 1600
// picture, walked likewise, whose seeds cost almost nothing; a 640 x 480 picture whose
// 24x24 symbol sits on the search's first cross, so that it decodes within
// the first few hundred seeds; and the same symbol off the first cross, met
// at the second level. Every iteration starts a fresh scan context, so the
// edge cache is cleared and filled again each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "decode/decoded_message.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "platform/platform.h"
#include "search/seed_search.h"
#include "support/clutter_picture.h"
#include "support/platform_clock.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace {

using namespace ecc200;

struct ImageDeleter {
    void operator()(PixelImage* image) const { destroyPixelImage(image); }
};
using Picture = std::unique_ptr<PixelImage, ImageDeleter>;

PixelImage* symbolPicture(bool onFirstCross) {
    testing::ModuleMatrix matrix;
    if (!testing::zintEncode("Seed search benchmark 0123456789", {"--vers=8"}, matrix)) return nullptr;
    testing::RenderOptions options;
    options.moduleSize = 6.0;
    options.pictureWidth = 640;
    options.pictureHeight = 480;
    if (!onFirstCross) {
        options.hasCenter = true;
        options.center = {500, 370};
    }
    return testing::renderSymbol(matrix, options).image;
}

// One search from a fresh context: the first decoded symbol, or the status
// that ended the search.
int32_t searchOnce(PixelImage& image, int threads) {
    static const SeedSearchHooks hooks{nullptr, nullptr, nullptr};
    ScanContext context = scanContextInit(image);
    SeedSearchHit hit = searchNextDecoded(context, unlimitedPlatformBudget(), threads, hooks);
    destroyMessage(hit.message);
    scanContextClear(context);
    return hit.status;
}

void runSearch(benchmark::State& state, PixelImage* made, int32_t expected) {
    Picture picture(made);
    if (!picture) {
        state.SkipWithError("the picture could not be made (is zint installed?)");
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    int32_t status = -1;
    for (auto _ : state) {
        status = searchOnce(*picture, threads);
        benchmark::DoNotOptimize(status);
    }
    if (status != expected) state.SkipWithError("the search ended otherwise than expected");
}

void clutterWithoutSymbol(benchmark::State& state) {
    runSearch(state, testing::renderClutter(800, 800, 11), regionGridExhausted);
}

// Cheap seeds: every attempt ends at the first edge test, so laying out the
// seeds (on the calling thread) weighs as much as attempting them.
void blankWithoutSymbol(benchmark::State& state) {
    PixelImage* blank = createPixelImage(1600, 1600);
    if (blank != nullptr) std::fill(blank->pixels, blank->pixels + size_t(1600) * 1600 * 3, uint8_t{255});
    runSearch(state, blank, regionGridExhausted);
}

void symbolOnFirstCross(benchmark::State& state) { runSearch(state, symbolPicture(true), regionFound); }

void symbolAtSecondLevel(benchmark::State& state) { runSearch(state, symbolPicture(false), regionFound); }

}  // namespace

BENCHMARK(clutterWithoutSymbol)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(blankWithoutSymbol)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(symbolOnFirstCross)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(symbolAtSecondLevel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

namespace {

void doNothing(int, void*) {}

// What starting and joining the workers of one batch costs.
void startAndJoinWorkers(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) ecc200::runWorkers(threads, doNothing, nullptr);
}

}  // namespace

BENCHMARK(startAndJoinWorkers)->Arg(2)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
