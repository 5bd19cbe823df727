// The cost of the print-quality grading: gradeSymbol on a 24x24 and on a
// 144x144 symbol of 6-pixel modules, beside a read of the same picture by
// the reader (one thread, default options), so that the share grading adds
// to a decoded picture's time reads off one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ecc200.h"
#include "quality/symbol_quality.h"
#include "support/graded_symbol.h"

namespace {

using namespace ecc200;

struct GradedPicture {
    bool ready = false;
    testing::GradedRendering rendering;
};

const GradedPicture& picture(int version) {
    static GradedPicture pictures[2];
    GradedPicture& p = pictures[version == 24 ? 1 : 0];
    if (!p.ready) {
        testing::RenderOptions options;
        options.moduleSize = 6.0;
        options.blurSigma = 0.8;
        options.quietZone = 4.0;
        const std::string data(version == 24 ? 1000 : 30, 'q');
        p.ready = testing::renderZintForGrading(data, {"--vers=" + std::to_string(version)}, options, p.rendering);
    }
    return p;
}

void gradeSymbolBench(benchmark::State& state, int version, QualityMethod method) {
    const GradedPicture& p = picture(version);
    if (!p.ready) {
        state.SkipWithError("no picture (is zint installed?)");
        return;
    }
    const GradedSymbolInput input = p.rendering.input();
    bool measured = false;
    for (auto _ : state) {
        const SymbolQuality q = gradeSymbol(input, method);
        measured = q.measured && q.overallGrade == 4;
        benchmark::DoNotOptimize(measured);
    }
    if (!measured) state.SkipWithError("the clean symbol did not grade A");
}

void readPictureBench(benchmark::State& state, int version) {
    const GradedPicture& p = picture(version);
    if (!p.ready) {
        state.SkipWithError("no picture (is zint installed?)");
        return;
    }
    const PixelImage& image = *p.rendering.image;
    ecc200_image view{image.pixels, image.width, image.height, 0, ECC200_BGR24};
    ecc200_options options;
    ecc200_options_init(&options);
    options.threads = 1;
    int symbols = 0;
    for (auto _ : state) {
        ecc200_result* result = nullptr;
        ecc200_read_image(&view, &options, &result);
        symbols = result != nullptr ? result->symbol_count : 0;
        ecc200_result_free(result);
        benchmark::DoNotOptimize(symbols);
    }
    if (symbols != 1) state.SkipWithError("the symbol did not decode");
}

void grade24(benchmark::State& s) { gradeSymbolBench(s, 8, QualityMethod::iso15415); }
void grade144(benchmark::State& s) { gradeSymbolBench(s, 24, QualityMethod::iso15415); }
void gradeDpm144(benchmark::State& s) { gradeSymbolBench(s, 24, QualityMethod::dpm29158); }
void read24(benchmark::State& s) { readPictureBench(s, 8); }
void read144(benchmark::State& s) { readPictureBench(s, 24); }

}  // namespace

BENCHMARK(grade24)->Name("quality/gradeSymbol/24x24")->Unit(benchmark::kMicrosecond);
BENCHMARK(read24)->Name("quality/read_same_picture/24x24")->Unit(benchmark::kMicrosecond);
BENCHMARK(grade144)->Name("quality/gradeSymbol/144x144")->Unit(benchmark::kMicrosecond);
BENCHMARK(gradeDpm144)->Name("quality/gradeSymbol_dpm/144x144")->Unit(benchmark::kMicrosecond);
BENCHMARK(read144)->Name("quality/read_same_picture/144x144")->Unit(benchmark::kMicrosecond);
