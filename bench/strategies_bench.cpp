// What each strategy of the full reader recovers, and what it costs: a
// corpus of rendered pictures in eight categories that the exact search does
// not read, plus pictures without a symbol. Each strategy runs over every
// picture (no time limit); the counters give the pictures it reads per
// category, the wrong messages it produces (none may occur) and its time per
// megapixel of source picture, over the whole corpus (ms_per_MP) and over the
// pictures without a symbol (blank_ms_per_MP: the cost where nothing is
// found). Benefit per millisecond = recovered / ms; the last benchmark prints
// the greedy order by that measure. The nearest-neighbour upscaling is
// measured beside the bilinear one of the list (it takes some minutes).
//
// ECC200_STRATEGY_CORPUS=FOLDER takes the pictures of a corpus folder made by
// ecc200_corpus instead (its picture files, loaded as the picture-file export
// loads them; those the exact search reads are left out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ecc200.h"
#include "platform/platform.h"
#include "reader/strategy_pictures.h"
#include "support/owned_image.h"
#include "support/strategy_search.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace {

using namespace ecc200;
using testing::OwnedImage;
using testing::RenderOptions;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

const char* const kRenderedCategories[] = {"quiet", "noise", "tiny", "contrast", "mirror", "inverted", "drift", "shear"};
constexpr int kRenderedCategoryCount = 8;

// The categories of the corpus in use.
std::vector<std::string>& categories() {
    static std::vector<std::string> names;
    return names;
}

struct Sample {
    int category;  // index into categories(); -1 for a picture without a symbol
    std::string message;
    OwnedImage image;
};

// The symbol sizes (zint --vers) every category is drawn in.
const int kVersions[] = {1, 4, 8, 10};

void place(RenderOptions& o, const testing::ModuleMatrix& m, double marginX, double marginY) {
    o.pictureWidth = kWidth;
    o.pictureHeight = kHeight;
    o.hasCenter = true;
    o.center = {marginX - 0.5 + 0.5 * m.cols * o.moduleSize, marginY - 0.5 + 0.5 * m.rows * o.moduleSize};
}

// Options of picture i (0, 1, 2, ...) of a category.
void categoryOptions(int category, int i, const testing::ModuleMatrix& m, RenderOptions& o) {
    std::mt19937 gen(1000u * category + i);
    auto uniform = [&](double a, double b) { return a + (b - a) * (gen() % 10000) / 10000.0; };
    o.seed = 1 + i;
    o.moduleSize = uniform(3.0, 5.0);
    const double centred = 0.5 * (kWidth - m.cols * o.moduleSize);
    const double centredY = 0.5 * (kHeight - m.rows * o.moduleSize);
    place(o, m, centred, centredY);
    switch (category) {
        case 0:  // cut tight round the symbol, or the symbol 0 to 2 pixels from one edge
            if (i % 2 == 0) {
                o.pictureWidth = o.pictureHeight = 0;
                o.hasCenter = false;
                o.quietZone = uniform(0.0, 0.3);
                o.moduleSize = uniform(3.0, 8.0);
            } else if (i % 4 == 1) {
                place(o, m, uniform(0.0, 2.0), centredY);
            } else {
                place(o, m, centred, uniform(0.0, 2.0));
            }
            break;
        case 1:
            o.moduleSize = uniform(2.0, 4.0);
            place(o, m, 0.5 * (kWidth - m.cols * o.moduleSize), 0.5 * (kHeight - m.rows * o.moduleSize));
            o.noiseSigma = uniform(25.0, 35.0);
            o.foreground = {70, 70, 70};
            o.background = {185, 185, 185};
            break;
        case 2:
            o.moduleSize = uniform(0.9, 1.4);
            place(o, m, 0.5 * (kWidth - m.cols * o.moduleSize), 0.5 * (kHeight - m.rows * o.moduleSize));
            break;
        case 3: {
            const int grey = 100 + static_cast<int>(gen() % 60);
            const int step = 12 + static_cast<int>(gen() % 14);
            o.foreground = {uint8_t(grey), uint8_t(grey), uint8_t(grey)};
            o.background = {uint8_t(grey + step), uint8_t(grey + step), uint8_t(grey + step)};
            o.blurSigma = uniform(0.3, 0.8);
            break;
        }
        case 4:
            o.mirrored = true;
            o.rotationDegrees = uniform(-20, 20);
            break;
        case 5:  // light on a dark ground that the picture's edge cuts 0 to 2 pixels from the symbol
            o.invert = true;
            if (i % 2 == 0) {
                o.pictureWidth = o.pictureHeight = 0;
                o.hasCenter = false;
                o.quietZone = uniform(0.0, 0.3);
                o.moduleSize = uniform(3.0, 8.0);
            } else {
                place(o, m, uniform(0.0, 2.0), centredY);
            }
            break;
        case 6:
            o.moduleSize = uniform(4.0, 7.0);
            place(o, m, 0.5 * (kWidth - m.cols * o.moduleSize), 0.5 * (kHeight - m.rows * o.moduleSize));
            o.columnDrift = uniform(0.4, 0.8);
            o.rowDrift = uniform(0.0, 0.5);
            break;
        case 7: {  // the finder corner opened to 130..150 degrees
            const double lean = std::tan(uniform(40, 60) * 3.14159265358979 / 180) * m.rows * o.moduleSize;
            o.cornerOffsets[testing::kTopRight] = {-lean, 0};
            o.cornerOffsets[testing::kTopLeft] = {-lean, 0};
            place(o, m, 0.5 * (kWidth - m.cols * o.moduleSize) + 0.5 * lean, 0.5 * (kHeight - m.rows * o.moduleSize));
            break;
        }
    }
}

// The pictures of a corpus folder (manifest.txt: name, category, BMP file,
// picture file, width, height, message in hex or "-", hash; tab-separated)
// that the exact search does not read, and those without a symbol.
bool corpusFromFolder(const std::string& folder, std::vector<Sample>& out) {
    std::FILE* manifest = std::fopen((folder + "/manifest.txt").c_str(), "r");
    if (manifest == nullptr) return false;
    char line[8192];
    while (std::fgets(line, sizeof line, manifest) != nullptr) {
        std::vector<std::string> fields(1);
        for (const char* p = line; *p != 0 && *p != '\n'; ++p) {
            if (*p == '\t') fields.emplace_back();
            else fields.back() += *p;
        }
        if (fields.size() < 7) continue;
        std::string message;
        if (fields[6] != "-") {
            for (size_t i = 0; i + 1 < fields[6].size(); i += 2)
                message += static_cast<char>(std::stoi(fields[6].substr(i, 2), nullptr, 16));
        }
        HBITMAP bitmap = loadPictureFile((folder + "/" + fields[3]).c_str());
        if (bitmap == nullptr) continue;
        OwnedImage image(captureBitmap(bitmap));
        deleteBitmap(bitmap);
        if (!image) continue;
        int category = -1;
        if (fields[6] != "-") {
            auto& names = categories();
            auto at = std::find(names.begin(), names.end(), fields[1]);
            category = static_cast<int>(at - names.begin());
            if (at == names.end()) names.push_back(fields[1]);
            if (testing::exactSearch(*image).decoded) continue;
        }
        out.push_back(Sample{category, message, std::move(image)});
    }
    std::fclose(manifest);
    return true;
}

std::vector<Sample>& corpus() {
    static std::vector<Sample> samples = [] {
        std::vector<Sample> out;
        if (const char* folder = std::getenv("ECC200_STRATEGY_CORPUS")) {
            if (!corpusFromFolder(folder, out)) std::fprintf(stderr, "no manifest.txt in %s\n", folder);
            return out;
        }
        if (!testing::zintAvailable()) return out;
        categories().assign(kRenderedCategories, kRenderedCategories + kRenderedCategoryCount);
        for (int category = 0; category < kRenderedCategoryCount; ++category) {
            int index = 0;
            for (int version : kVersions) {
                for (int k = 0; k < 4; ++k, ++index) {
                    // Six digits fit the 10x10 size.
                    const std::string message = version == 1 ? std::to_string(100000 + 100 * category + index)
                                                             : categories()[category] + " " + std::to_string(index);
                    testing::ModuleMatrix matrix;
                    if (!testing::zintEncode(message, {"--vers=" + std::to_string(version)}, matrix)) continue;
                    RenderOptions options;
                    categoryOptions(category, index, matrix, options);
                    Sample sample{category, message, OwnedImage(testing::renderSymbol(matrix, options).image)};
                    if (!sample.image || testing::exactSearch(*sample.image).decoded) continue;
                    out.push_back(std::move(sample));
                }
            }
        }
        // Pictures without a symbol: noise, blocks and stripes.
        std::mt19937 gen(99);
        for (int n = 0; n < 6; ++n) {
            Sample sample{-1, "", OwnedImage(createPixelImage(kWidth, kHeight))};
            uint8_t* p = sample.image->pixels;
            const size_t bytes = 3u * kWidth * kHeight;
            if (n < 2) {
                for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(gen() % 256);
            } else {
                std::memset(p, 245, bytes);
                for (int b = 0; b < 150; ++b) {
                    const int x0 = gen() % kWidth, y0 = gen() % kHeight;
                    const int w = 2 + gen() % (n == 5 ? 4 : 20), h = n == 3 ? 2 : 2 + gen() % 20;
                    for (int y = y0; y < std::min(kHeight, y0 + h); ++y)
                        for (int x = x0; x < std::min(kWidth, x0 + w); ++x)
                            std::memset(p + 3 * (static_cast<size_t>(y) * kWidth + x), 30, 3);
                }
            }
            out.push_back(std::move(sample));
        }
        return out;
    }();
    return samples;
}

// Tries the strategies in list order until one reads, as the reader does
// after the exact search.
testing::SearchOutcome inOrder(const PixelImage& image) {
    int count = 0;
    const Strategy* list = strategyList(count);
    for (int i = 0; i < count; ++i) {
        testing::SearchOutcome outcome = testing::strategySearch(image, list[i]);
        if (outcome.decoded) return outcome;
    }
    return {};
}

// Per strategy (by name) and sample: read correctly, and the time it took.
struct Trial {
    bool read;
    double ms;
};
std::vector<std::pair<std::string, std::vector<Trial>>>& trials() {
    static std::vector<std::pair<std::string, std::vector<Trial>>> all;
    return all;
}

const Strategy kUpscaleNearest{ECC200_STRATEGY_UPSCALE, "upscale-nearest", deriveUpscaledNearest,
                               {0.766044443118978, 0}};
const Strategy kInOrder{0, "in-order", nullptr, {0, 0}};

void runStrategy(benchmark::State& state, const Strategy* strategy) {
    std::vector<Sample>& samples = corpus();
    if (samples.empty()) {
        state.SkipWithError("zint is not available");
        return;
    }
    const int categoryCount = static_cast<int>(categories().size());
    std::vector<int> recovered(categoryCount, 0);
    std::vector<int> inCategory(categoryCount, 0);
    int wrong = 0;
    double megapixels = 0.0;
    double ms = 0.0;
    double blankMegapixels = 0.0;
    double blankMs = 0.0;
    std::vector<Trial> record;
    for (auto _ : state) {
        for (Sample& sample : samples) {
            const auto start = std::chrono::steady_clock::now();
            const testing::SearchOutcome outcome =
                strategy == nullptr    ? testing::exactSearch(*sample.image)
                : strategy == &kInOrder ? inOrder(*sample.image)
                                        : testing::strategySearch(*sample.image, *strategy);
            const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ms += took;
            record.push_back({outcome.decoded && sample.category >= 0 && outcome.bytes == sample.message, took});
            megapixels += 1e-6 * sample.image->width * sample.image->height;
            if (sample.category < 0) {
                blankMs += took;
                blankMegapixels += 1e-6 * sample.image->width * sample.image->height;
            }
            if (sample.category >= 0) ++inCategory[sample.category];
            if (!outcome.decoded) {
                if (strategy == &kInOrder && sample.category >= 0)
                    std::fprintf(stderr, "not recovered: %s\n", sample.message.c_str());
                continue;
            }
            if (sample.category < 0 || outcome.bytes != sample.message) ++wrong;
            else ++recovered[sample.category];
        }
    }
    int total = 0;
    for (int c = 0; c < categoryCount; ++c) {
        state.counters[categories()[c]] = recovered[c];
        state.counters["of_" + categories()[c]] = inCategory[c];
        total += recovered[c];
    }
    if (strategy != nullptr && strategy != &kInOrder && strategy != &kUpscaleNearest)
        trials().emplace_back(strategy->name, std::move(record));
    state.counters["recovered"] = total;
    state.counters["wrong"] = wrong;
    state.counters["ms_per_MP"] = ms / megapixels;
    state.counters["blank_ms_per_MP"] = blankMs / blankMegapixels;
    state.counters["per_second"] = total / (ms / 1000.0);
}

// The order that recovers most per millisecond: each step takes the strategy
// with the most pictures not yet read per millisecond spent on those pictures.
void greedyOrder(benchmark::State& state) {
    for (auto _ : state) {
    }
    std::vector<std::pair<std::string, std::vector<Trial>>> left = trials();
    const size_t n = corpus().size();
    std::vector<bool> done(n, false);
    while (!left.empty()) {
        size_t best = 0;
        double bestRate = -1.0, bestMs = 0.0;
        int bestGain = 0;
        for (size_t k = 0; k < left.size(); ++k) {
            int gain = 0;
            double ms = 0.0;
            for (size_t i = 0; i < n; ++i) {
                if (done[i]) continue;
                ms += left[k].second[i].ms;
                if (left[k].second[i].read) ++gain;
            }
            const double rate = gain / std::max(ms, 1e-3);
            if (rate > bestRate) {
                best = k;
                bestRate = rate;
                bestGain = gain;
                bestMs = ms;
            }
        }
        std::printf("greedy order: %-12s +%d pictures in %.0f ms (%.3f per second)\n", left[best].first.c_str(),
                    bestGain, bestMs, 1000.0 * bestRate);
        for (size_t i = 0; i < n; ++i)
            if (left[best].second[i].read) done[i] = true;
        left.erase(left.begin() + static_cast<long>(best));
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("Strategy/exact", runStrategy, nullptr)->Iterations(1)->Unit(benchmark::kMillisecond);
    int count = 0;
    const Strategy* list = strategyList(count);
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark((std::string("Strategy/") + list[i].name).c_str(), runStrategy, &list[i])
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Strategy/upscale-nearest", runStrategy, &kUpscaleNearest)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Strategy/in-order", runStrategy, &kInOrder)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Strategy/greedy-order", greedyOrder)->Iterations(1);
    return true;
}();

}  // namespace
