// The seed search on several threads gives what it gives on one: the same
// symbols in the same order, the same records, and the grid standing at the
// same place after each of them; on pictures with several symbols, with
// candidates that are found but do not decode, with none at all, with the
// skip hook and with a spent budget. Run under ThreadSanitizer by the tsan
// preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "decode/region_decoder.h"
#include "locate/scan_context.h"
#include "platform/platform.h"
#include "reader/seed_search.h"
#include "support/clutter_picture.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderOptions;
using testing::SymbolInPicture;

#define REQUIRE_ZINT() \
    if (!::ecc200::testing::zintAvailable()) GTEST_SKIP() << ::ecc200::testing::kZintMissingMessage

constexpr int kThreadCounts[] = {2, 4, 8};

// The default batches, and small ones that put many batch and chunk
// boundaries into a small picture and share even its first seeds.
struct NamedBatching {
    const char* name;
    SeedBatching batching;
};
const NamedBatching kBatchings[] = {{"default batches", SeedBatching{}}, {"small batches", {0, 64, 256}}};

// Every thread count with every batching.
template <typename Check>
void forEachParallelSetting(Check check) {
    for (int threads : kThreadCounts) {
        for (const NamedBatching& b : kBatchings) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + b.name);
            check(threads, b.batching);
        }
    }
}

// ---- One search call and a stream of them ----------------------------------

struct SearchStep {
    int32_t status = -1;
    std::string message;
    SymbolRegion region{};
    SearchGrid gridAfter{};
};

bool sameGrid(const SearchGrid& a, const SearchGrid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string gridText(const SearchGrid& g) {
    const GridPosition at = searchGridCurrent(g);
    return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") step " + std::to_string(g.step) +
           " index " + std::to_string(g.positionIndex);
}

SearchStep takeStep(ScanContext& context, const TimeBudget* budget, int threads, const SeedSearchHooks& hooks,
                    const SeedBatching& batching = SeedBatching{}) {
    SearchStep step;
    SeedSearchHit hit = searchNextDecoded(context, budget, threads, hooks, batching);
    step.status = hit.status;
    step.region = hit.region;
    step.gridAfter = context.grid;
    if (hit.message != nullptr) {
        step.message.assign(reinterpret_cast<const char*>(hit.message->output),
                            static_cast<size_t>(hit.message->outputIdx));
        destroyMessage(hit.message);
    }
    return step;
}

// Calls the search until it answers something other than a decoded symbol,
// or maxSteps times. Each call continues where the previous one left off.
// beforeCall, when given, runs before every call (the skip hook's bookkeeping).
template <typename BeforeCall>
std::vector<SearchStep> searchStream(PixelImage& image, int threads, const SeedBatching& batching,
                                     const SeedSearchHooks& hooks, int maxSteps, BeforeCall beforeCall) {
    std::vector<SearchStep> steps;
    ScanContext context = scanContextInit(image);
    const TimeBudget unreachable{INT32_MAX, tickCount()};
    for (int k = 0; k < maxSteps; ++k) {
        beforeCall(steps);
        steps.push_back(takeStep(context, &unreachable, threads, hooks, batching));
        if (steps.back().status != regionFound) break;
    }
    scanContextClear(context);
    return steps;
}

std::vector<SearchStep> searchStream(PixelImage& image, int threads, const SeedBatching& batching,
                                     const SeedSearchHooks& hooks, int maxSteps) {
    return searchStream(image, threads, batching, hooks, maxSteps, [](const std::vector<SearchStep>&) {});
}

void expectSameRegion(const SymbolRegion& a, const SymbolRegion& b) {
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.sizeIdx, b.sizeIdx);
    EXPECT_EQ(a.cornerMask, b.cornerMask);
    EXPECT_EQ(a.bottomLeft.x, b.bottomLeft.x);
    EXPECT_EQ(a.bottomLeft.y, b.bottomLeft.y);
    EXPECT_EQ(a.bottomRight.x, b.bottomRight.x);
    EXPECT_EQ(a.bottomRight.y, b.bottomRight.y);
    EXPECT_EQ(a.topRight.x, b.topRight.x);
    EXPECT_EQ(a.topRight.y, b.topRight.y);
    EXPECT_EQ(a.topLeft.x, b.topLeft.x);
    EXPECT_EQ(a.topLeft.y, b.topLeft.y);
    EXPECT_EQ(a.onColor, b.onColor);
    EXPECT_EQ(std::memcmp(&a.fit2raw, &b.fit2raw, sizeof a.fit2raw), 0);
}

void expectSameStream(const std::vector<SearchStep>& sequential, const std::vector<SearchStep>& parallel) {
    ASSERT_EQ(parallel.size(), sequential.size());
    for (size_t k = 0; k < sequential.size(); ++k) {
        SCOPED_TRACE("call " + std::to_string(k));
        EXPECT_EQ(parallel[k].status, sequential[k].status);
        EXPECT_EQ(parallel[k].message, sequential[k].message);
        EXPECT_TRUE(sameGrid(parallel[k].gridAfter, sequential[k].gridAfter))
            << "grid at " << gridText(parallel[k].gridAfter) << ", sequential at "
            << gridText(sequential[k].gridAfter);
        expectSameRegion(parallel[k].region, sequential[k].region);
    }
}

// ---- Pictures ----------------------------------------------------------------

ModuleMatrix encoded(const std::string& text, const std::string& version) {
    ModuleMatrix matrix;
    EXPECT_TRUE(testing::zintEncode(text, {version}, matrix)) << text;
    return matrix;
}

SymbolInPicture placed(const ModuleMatrix& matrix, double x, double y, double degrees, double moduleSize) {
    SymbolInPicture symbol{&matrix, {}};
    symbol.options.moduleSize = moduleSize;
    symbol.options.rotationDegrees = degrees;
    symbol.options.hasCenter = true;
    symbol.options.center = {x, y};
    return symbol;
}

OwnedImage pictureOf(const std::vector<SymbolInPicture>& symbols, int width, int height) {
    RenderOptions picture;
    picture.pictureWidth = width;
    picture.pictureHeight = height;
    return OwnedImage(testing::renderSymbols(symbols, picture).image);
}

// A badly damaged symbol on the middle row, met first, and a clean one
// above it, met later. A quarter of the damaged one's data modules are
// flipped, the finder and timing kept, so that the candidate is found and
// its codewords cannot be corrected.
OwnedImage damagedThenClean(const ModuleMatrix& damagedMatrix, const ModuleMatrix& cleanMatrix) {
    SymbolInPicture damaged = placed(damagedMatrix, 90, 120, 10, 5);
    for (int row = 1; row + 1 < damagedMatrix.rows; ++row) {
        for (int col = 1; col + 1 < damagedMatrix.cols; ++col) {
            if ((row * 7 + col * 3) % 4 == 0) damaged.options.flippedModules.push_back({row, col});
        }
    }
    return pictureOf({damaged, placed(cleanMatrix, 200, 190, -20, 5)}, 260, 240);
}

// ---- Hooks -------------------------------------------------------------------

// Counts the found candidates that did not decode; safe on several threads.
struct DecodeTally {
    std::atomic<int> found{0};
    std::atomic<int> rejected{0};
};

DecodedMessage* tallyingDecode(const PixelImage& image, const SymbolRegion& region, void* user) {
    auto& tally = *static_cast<DecodeTally*>(user);
    ++tally.found;
    DecodedMessage* message = decodeRegion(image, region, -1);
    if (message == nullptr) ++tally.rejected;
    return message;
}

// Passes over the seeds inside the outlines of the symbols already found.
// The list changes only between search calls.
struct FoundOutlines {
    std::vector<SymbolRegion> regions;
};

// Inside the outline grown by a half about its centre, so that the seeds on
// the quiet zone around a symbol are passed over too.
bool insideOutline(const SymbolRegion& r, double x, double y) {
    Vec2 q[4] = {r.bottomLeft, r.bottomRight, r.topRight, r.topLeft};
    const double cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4;
    for (Vec2& corner : q) corner = {cx + 1.5 * (corner.x - cx), cy + 1.5 * (corner.y - cy)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0) return false;
    }
    return true;
}

bool skipInsideFound(int32_t x, int32_t y, void* user) {
    for (const SymbolRegion& r : static_cast<FoundOutlines*>(user)->regions) {
        if (insideOutline(r, x, y)) return true;
    }
    return false;
}

const SeedSearchHooks kPlainHooks{nullptr, nullptr, nullptr};

// ---- The platform's workers --------------------------------------------------

struct WorkerRecord {
    int count = 0;
    std::vector<std::atomic<int>> runs;
    std::atomic<int> arrived{0};
    std::atomic<int> sawAll{0};
    explicit WorkerRecord(int n) : count(n), runs(static_cast<size_t>(n)) {}
};

// Each worker waits (for at most five seconds) until all have started, which
// only threads running side by side can do.
void recordWorker(int index, void* user) {
    auto& record = *static_cast<WorkerRecord*>(user);
    ++record.runs[static_cast<size_t>(index)];
    ++record.arrived;
    const uint32_t start = tickCount();
    while (record.arrived.load() < record.count && tickCount() - start < 5000) {
    }
    if (record.arrived.load() == record.count) ++record.sawAll;
}

TEST(ParallelSeedSearch, WorkersRunEveryIndexOnceSideBySide) {
    EXPECT_GE(hardwareThreads(), 1);
    for (int count : {1, 3, 8}) {
        SCOPED_TRACE(count);
        WorkerRecord record(count);
        runWorkers(count, recordWorker, &record);
        for (int i = 0; i < count; ++i) EXPECT_EQ(record.runs[static_cast<size_t>(i)].load(), 1) << i;
        EXPECT_EQ(record.sawAll.load(), count);
    }
    WorkerRecord none(0);
    runWorkers(0, recordWorker, &none);
    EXPECT_EQ(none.arrived.load(), 0);
}

// ---- The search ----------------------------------------------------------------

// Three symbols, met in this order by the search: the middle row is scanned
// first from the left edge, so the left one comes first.
struct ThreeSymbols {
    ModuleMatrix left = encoded("L10", "--vers=1");
    ModuleMatrix middle = encoded("middle 16x16", "--vers=4");
    ModuleMatrix top = encoded("TOP symbol 22x22 turned", "--vers=7");
    OwnedImage image = pictureOf({placed(left, 70, 150, 0, 5), placed(middle, 220, 150, 30, 4),
                                  placed(top, 150, 250, 100, 3)},
                                 320, 300);
};

TEST(ParallelSeedSearch, SeveralSymbolsComeInTheSequentialOrder) {
    REQUIRE_ZINT();
    ThreeSymbols picture;
    ASSERT_TRUE(picture.image);
    // Every seed that decodes is a step, so a symbol comes again and again.
    const std::vector<SearchStep> sequential = searchStream(*picture.image, 1, {}, kPlainHooks, 40);
    ASSERT_EQ(sequential.size(), 40u);
    EXPECT_EQ(sequential.front().message, "L10");
    bool sawMiddle = false, sawTop = false;
    for (const SearchStep& s : sequential) {
        sawMiddle |= s.message == "middle 16x16";
        sawTop |= s.message == "TOP symbol 22x22 turned";
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_TRUE(sawTop);
    forEachParallelSetting([&](int threads, const SeedBatching& batching) {
        expectSameStream(sequential, searchStream(*picture.image, threads, batching, kPlainHooks, 40));
    });
}

TEST(ParallelSeedSearch, TheSkipHookIsHonouredInOrder) {
    REQUIRE_ZINT();
    ThreeSymbols picture;
    ASSERT_TRUE(picture.image);
    auto run = [&](int threads, const SeedBatching& batching) {
        FoundOutlines found;
        const SeedSearchHooks hooks{skipInsideFound, nullptr, &found};
        return searchStream(*picture.image, threads, batching, hooks, 10, [&](const std::vector<SearchStep>& steps) {
            if (!steps.empty()) found.regions.push_back(steps.back().region);
        });
    };
    const std::vector<SearchStep> sequential = run(1, {});
    // Each symbol once, then the end of the pattern.
    ASSERT_GE(sequential.size(), 4u);
    EXPECT_EQ(sequential[0].message, "L10");
    std::vector<std::string> messages;
    for (const SearchStep& s : sequential) {
        if (s.status == regionFound) messages.push_back(s.message);
    }
    EXPECT_EQ(sequential.back().status, regionGridExhausted);
    for (const char* m : {"L10", "middle 16x16", "TOP symbol 22x22 turned"}) {
        EXPECT_NE(std::find(messages.begin(), messages.end(), m), messages.end()) << m;
    }
    forEachParallelSetting(
        [&](int threads, const SeedBatching& batching) { expectSameStream(sequential, run(threads, batching)); });
}

TEST(ParallelSeedSearch, FoundCandidatesThatDoNotDecodeArePassedOver) {
    REQUIRE_ZINT();
    const ModuleMatrix damagedMatrix = encoded("damaged 18x18", "--vers=5");
    const ModuleMatrix cleanMatrix = encoded("clean", "--vers=2");
    OwnedImage image = damagedThenClean(damagedMatrix, cleanMatrix);
    ASSERT_TRUE(image);

    DecodeTally tally;
    const SeedSearchHooks hooks{nullptr, tallyingDecode, &tally};
    const std::vector<SearchStep> sequential = searchStream(*image, 1, {}, hooks, 3);

    ASSERT_FALSE(sequential.empty());
    EXPECT_EQ(sequential.front().status, regionFound);
    EXPECT_EQ(sequential.front().message, "clean");
    EXPECT_GT(tally.rejected.load(), 0) << "no candidate was found that did not decode";
    forEachParallelSetting([&](int threads, const SeedBatching& batching) {
        expectSameStream(sequential, searchStream(*image, threads, batching, hooks, 3));
    });
}

// Everything the note hooks are told, in the order told: the attempts by
// seed and status, the candidates that did not decode by their corners.
// Locked, so that a hook called from several threads is seen as such.
struct NoteRecord {
    std::mutex lock;
    std::vector<std::vector<double>> notes;
    FoundOutlines found;  // the skip hook's
};

void recordAttempt(int32_t x, int32_t y, const SymbolRegion& region, void* user) {
    auto& record = *static_cast<NoteRecord*>(user);
    const std::lock_guard<std::mutex> hold(record.lock);
    record.notes.push_back({0, double(x), double(y), double(region.status), region.fit2raw.m[2][0]});
}

void recordUndecoded(const SymbolRegion& region, void* user) {
    auto& record = *static_cast<NoteRecord*>(user);
    const std::lock_guard<std::mutex> hold(record.lock);
    record.notes.push_back({1, region.bottomLeft.x, region.bottomLeft.y, region.topRight.x, region.topRight.y});
}

bool skipInsideRecorded(int32_t x, int32_t y, void* user) {
    return skipInsideFound(x, y, &static_cast<NoteRecord*>(user)->found);
}

// The whole search over the picture, passing over the symbols found, with
// the note hooks recording.
std::vector<std::vector<double>> notesOf(PixelImage& image, int threads, const SeedBatching& batching) {
    NoteRecord record;
    SeedSearchHooks hooks{skipInsideRecorded, nullptr, &record, recordAttempt};
    hooks.noteUndecoded = recordUndecoded;
    const std::vector<SearchStep> steps =
        searchStream(image, threads, batching, hooks, 10, [&](const std::vector<SearchStep>& done) {
            if (!done.empty()) record.found.regions.push_back(done.back().region);
        });
    EXPECT_EQ(steps.back().status, regionGridExhausted);
    return record.notes;
}

// On pictures where symbols are found while the threads have attempted
// seeds beyond them, some inside the symbol just found (which the next call
// passes over), and where found candidates do not decode: the note hooks
// are told exactly the sequential search's attempts, each once, in order.
TEST(ParallelSeedSearch, TheNoteHooksAreToldWhatTheSequentialSearchTellsThem) {
    REQUIRE_ZINT();
    ThreeSymbols three;
    ASSERT_TRUE(three.image);
    const ModuleMatrix damagedMatrix = encoded("damaged 18x18", "--vers=5");
    const ModuleMatrix cleanMatrix = encoded("clean", "--vers=2");
    OwnedImage mixed = damagedThenClean(damagedMatrix, cleanMatrix);
    ASSERT_TRUE(mixed);
    for (PixelImage* picture : {three.image.get(), mixed.get()}) {
        const std::vector<std::vector<double>> sequential = notesOf(*picture, 1, {});
        ASSERT_FALSE(sequential.empty());
        forEachParallelSetting([&](int threads, const SeedBatching& batching) {
            const std::vector<std::vector<double>> parallel = notesOf(*picture, threads, batching);
            EXPECT_EQ(parallel.size(), sequential.size());
            EXPECT_TRUE(parallel == sequential);
        });
    }
    bool undecodedTold = false;
    for (const std::vector<double>& note : notesOf(*mixed, 1, {})) undecodedTold |= note[0] == 1;
    EXPECT_TRUE(undecodedTold) << "no found candidate failed to decode";
}

// The outlines of the attempts that size detection refused, as the attempt
// hook is told of them, by their corners; safe on several threads.
struct UnsizedOutlines {
    std::mutex lock;
    std::set<std::vector<double>> corners;
    int calls = 0;
};

void keepUnsizedOutline(int32_t, int32_t, const SymbolRegion& region, void* user) {
    if (region.status != regionNoSize) return;
    auto& outlines = *static_cast<UnsizedOutlines*>(user);
    const std::lock_guard<std::mutex> hold(outlines.lock);
    ++outlines.calls;
    outlines.corners.insert({region.bottomLeft.x, region.bottomLeft.y, region.bottomRight.x, region.bottomRight.y,
                             region.topRight.x, region.topRight.y, region.topLeft.x, region.topLeft.y});
}

TEST(ParallelSeedSearch, UnsizedOutlinesAreToldOnceEachOnEveryThreadSetting) {
    REQUIRE_ZINT();
    // Modules of 1.3 pixels: the locator outlines the symbol, size detection
    // refuses it, nothing decodes and the whole pattern is walked.
    const ModuleMatrix matrix = encoded("unsized 22x22", "--vers=7");
    OwnedImage image = pictureOf({placed(matrix, 40, 40, 0, 1.3)}, 80, 80);
    ASSERT_TRUE(image);
    UnsizedOutlines sequential;
    SeedSearchHooks hooks{nullptr, nullptr, &sequential, keepUnsizedOutline};  // as the pattern fit keeps them
    const std::vector<SearchStep> steps = searchStream(*image, 1, {}, hooks, 2);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].status, regionGridExhausted);
    EXPECT_GT(sequential.corners.size(), 3u);
    forEachParallelSetting([&](int threads, const SeedBatching& batching) {
        UnsizedOutlines parallel;
        hooks.user = &parallel;
        searchStream(*image, threads, batching, hooks, 2);
        EXPECT_EQ(parallel.calls, sequential.calls);
        EXPECT_EQ(parallel.corners, sequential.corners);
    });
}

// The attempts that the right or top edge calibration or the size checks
// rejected, as the attempt hook is told of them, by status and transform,
// each as often as it is told; safe on several threads.
struct NearMissRecords {
    std::mutex lock;
    std::multiset<std::vector<double>> seen;
};

void keepNearMiss(int32_t, int32_t, const SymbolRegion& region, void* user) {
    if (region.status < regionNoRightEdge || region.status > regionNoSize) return;
    auto& records = *static_cast<NearMissRecords*>(user);
    const std::lock_guard<std::mutex> hold(records.lock);
    records.seen.insert({double(region.status), region.fit2raw.m[0][0], region.fit2raw.m[0][1],
                         region.fit2raw.m[1][1], region.fit2raw.m[2][0], region.fit2raw.m[2][1]});
}

// A symbol whose timing row has two flipped modules is located but never
// sized: the attempts that the calibration or the size checks reject are
// told, on any number of threads the same ones.
TEST(ParallelSeedSearch, NearMissesAreToldOnEveryThreadSetting) {
    REQUIRE_ZINT();
    const ModuleMatrix matrix = encoded("near miss", "--vers=5");
    SymbolInPicture damaged = placed(matrix, 110, 100, 15, 5);
    damaged.options.flippedModules = {{0, 3}, {0, 8}};
    OwnedImage image = pictureOf({damaged}, 220, 200);
    ASSERT_TRUE(image);
    NearMissRecords sequential;
    SeedSearchHooks hooks{nullptr, nullptr, &sequential, keepNearMiss};
    const std::vector<SearchStep> steps = searchStream(*image, 1, {}, hooks, 2);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].status, regionGridExhausted);
    ASSERT_FALSE(sequential.seen.empty());
    int sizeRejected = 0;
    for (const std::vector<double>& m : sequential.seen)
        if (m[0] == regionNoSize) ++sizeRejected;
    EXPECT_GT(sizeRejected, 0);
    forEachParallelSetting([&](int threads, const SeedBatching& batching) {
        NearMissRecords parallel;
        hooks.user = &parallel;
        searchStream(*image, threads, batching, hooks, 2);
        EXPECT_TRUE(parallel.seen == sequential.seen);
    });
}

TEST(ParallelSeedSearch, PicturesWithoutSymbolsWalkTheWholePattern) {
    struct Blank {
        const char* name;
        OwnedImage image;
    };
    OwnedImage white(createPixelImage(97, 61));
    ASSERT_TRUE(white);
    std::memset(white->pixels, 255, static_cast<size_t>(97) * 61 * 3);
    Blank pictures[] = {{"clutter", OwnedImage(testing::renderClutter(240, 200, 3))},
                        {"white", std::move(white)}};
    for (Blank& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_TRUE(picture.image);
        DecodeTally tally;
        const SeedSearchHooks hooks{nullptr, tallyingDecode, &tally};
        const std::vector<SearchStep> sequential = searchStream(*picture.image, 1, {}, hooks, 2);
        ASSERT_EQ(sequential.size(), 1u);
        EXPECT_EQ(sequential[0].status, regionGridExhausted);
        EXPECT_EQ(searchGridCurrent(sequential[0].gridAfter).status, 2);
        forEachParallelSetting([&](int threads, const SeedBatching& batching) {
            expectSameStream(sequential, searchStream(*picture.image, threads, batching, hooks, 2));
        });
        // And an exhausted grid stays exhausted, without any attempt.
        ScanContext context = scanContextInit(*picture.image);
        context.grid = sequential[0].gridAfter;
        for (int threads : {1, 4}) EXPECT_EQ(takeStep(context, nullptr, threads, hooks).status, regionGridExhausted);
    }
}

// A search whose budget is spent answers after at least one attempt and
// stands where the next search must go on: interleaving such searches with
// unlimited ones gives the symbols of the unlimited stream, none lost and
// none repeated.
TEST(ParallelSeedSearch, ASpentBudgetLosesNoSeed) {
    REQUIRE_ZINT();
    ThreeSymbols picture;
    ASSERT_TRUE(picture.image);
    auto run = [&](int threads, const SeedBatching& batching, bool interleaveSpent, int& spentAnswers) {
        FoundOutlines found;
        const SeedSearchHooks hooks{skipInsideFound, nullptr, &found};
        ScanContext context = scanContextInit(*picture.image);
        std::vector<SearchStep> steps;
        const TimeBudget unreachable{INT32_MAX, tickCount()};
        const TimeBudget spent{0, tickCount() - 1000};
        for (int k = 0; k < 10; ++k) {
            for (int spentCalls = 0; interleaveSpent && spentCalls < 3; ++spentCalls) {
                const SearchGrid before = context.grid;
                SearchStep s = takeStep(context, &spent, threads, hooks, batching);
                if (s.status == regionBudgetSpent) {
                    ++spentAnswers;
                    EXPECT_FALSE(sameGrid(before, context.grid)) << "no seed was tried";
                    continue;
                }
                if (s.status != regionFound) break;
                steps.push_back(s);
                found.regions.push_back(s.region);
            }
            SearchStep s = takeStep(context, &unreachable, threads, hooks, batching);
            steps.push_back(s);
            if (s.status != regionFound) break;
            found.regions.push_back(s.region);
        }
        scanContextClear(context);
        return steps;
    };
    int ignored = 0;
    const std::vector<SearchStep> sequential = run(1, {}, false, ignored);
    ASSERT_GE(sequential.size(), 4u);
    auto check = [&](int threads, const SeedBatching& batching) {
        int spentAnswers = 0;
        const std::vector<SearchStep> interleaved = run(threads, batching, true, spentAnswers);
        EXPECT_GT(spentAnswers, 0);
        ASSERT_EQ(interleaved.size(), sequential.size());
        for (size_t k = 0; k < sequential.size(); ++k) {
            EXPECT_EQ(interleaved[k].status, sequential[k].status) << k;
            EXPECT_EQ(interleaved[k].message, sequential[k].message) << k;
            EXPECT_TRUE(sameGrid(interleaved[k].gridAfter, sequential[k].gridAfter)) << k;
        }
    };
    {
        SCOPED_TRACE("1 thread");
        check(1, {});
    }
    forEachParallelSetting(check);
}

// A hook that throws: the exception reaches the caller, on one thread as on
// several, and every message decoded meanwhile is freed (the asan preset
// checks for leaks).
struct ThrowingDecode {
    std::atomic<int> calls{0};
    int throwAt = 0;
};

DecodedMessage* decodeOrThrow(const PixelImage& image, const SymbolRegion& region, void* user) {
    auto& hook = *static_cast<ThrowingDecode*>(user);
    if (++hook.calls == hook.throwAt) throw std::runtime_error("decode hook failed");
    return decodeRegion(image, region, -1);
}

bool skipOrThrow(int32_t x, int32_t, void*) {
    // A seed of the first row met before the first symbol.
    if (x == 20) throw std::runtime_error("skip hook failed");
    return false;
}

TEST(ParallelSeedSearch, AnExceptionFromAHookReachesTheCaller) {
    REQUIRE_ZINT();
    ThreeSymbols picture;
    ASSERT_TRUE(picture.image);
    for (int threads : {1, 2, 8}) {
        for (int throwAt : {1, 3}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, exception at decode " + std::to_string(throwAt));
            ThrowingDecode hook;
            hook.throwAt = throwAt;
            const SeedSearchHooks hooks{nullptr, decodeOrThrow, &hook};
            ScanContext context = scanContextInit(*picture.image);
            const SeedBatching small{0, 64, 256};
            std::string what;
            try {
                for (int k = 0; k < 40; ++k) {
                    SeedSearchHit hit = searchNextDecoded(context, nullptr, threads, hooks, small);
                    destroyMessage(hit.message);
                    if (hit.status != regionFound) break;
                }
            } catch (const std::runtime_error& e) {
                what = e.what();
            }
            EXPECT_EQ(what, "decode hook failed");
            scanContextClear(context);
        }
        ScanContext context = scanContextInit(*picture.image);
        const SeedSearchHooks hooks{skipOrThrow, nullptr, nullptr};
        EXPECT_THROW(searchNextDecoded(context, nullptr, threads, hooks), std::runtime_error) << threads;
        scanContextClear(context);
    }
}

// A budget spent before the search begins: the calling thread's first seeds
// are attempted alone, so the search stops after its first failed attempt,
// exactly where the sequential search stops.
TEST(ParallelSeedSearch, ASpentBudgetStopsWhereTheSequentialSearchStops) {
    REQUIRE_ZINT();
    ThreeSymbols picture;
    ASSERT_TRUE(picture.image);
    auto run = [&](int threads) {
        ScanContext context = scanContextInit(*picture.image);
        const TimeBudget spent{0, tickCount() - 1000};
        std::vector<SearchStep> steps;
        for (int k = 0; k < 400; ++k) steps.push_back(takeStep(context, &spent, threads, kPlainHooks));
        scanContextClear(context);
        return steps;
    };
    const std::vector<SearchStep> sequential = run(1);
    int found = 0;
    for (const SearchStep& s : sequential) found += s.status == regionFound;
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 400);
    for (int threads : kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectSameStream(sequential, run(threads));
    }
}

}  // namespace
}  // namespace ecc200
