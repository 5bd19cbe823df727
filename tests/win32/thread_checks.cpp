// Threads on Windows: the platform's workers run every index once and side by
// side, and the seed search on several threads gives the sequential answers
// on the symbol fixture and on a clutter picture without a symbol.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "check_groups.h"
#include "decode/decoded_message.h"
#include "image/bmp_reader.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "platform/platform.h"
#include "search/seed_search.h"
#include "support/clutter_picture.h"
#include "support/platform_clock.h"

namespace ecc200::wintest {
namespace {

// One record is shared by all workers of a run, so the counters are changed through Interlocked
// calls. runs has eight slots, which limits the worker counts tried in checkWorkers to eight.
struct WorkerRecord {
    int count;
    volatile LONG runs[8];
    volatile LONG arrived;
    volatile LONG sawAll;
};

// Waits (at most five seconds) until every worker has started.
void recordWorker(int index, void* user) {
    auto& record = *static_cast<WorkerRecord*>(user);
    InterlockedIncrement(&record.runs[index]);
    InterlockedIncrement(&record.arrived);
    const DWORD start = GetTickCount();
    // Exchanging 0 for 0 changes nothing and serves as an atomic read. The unsigned subtraction
    // stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (InterlockedCompareExchange(&record.arrived, 0, 0) < record.count && GetTickCount() - start < 5000) {
        // Gives up the rest of the time slice, so that workers not yet started can run even on a
        // single processor.
        Sleep(0);
    }
    if (InterlockedCompareExchange(&record.arrived, 0, 0) == record.count) InterlockedIncrement(&record.sawAll);
}

void checkWorkers() {
    check(hardwareThreads() >= 1, "threads: at least one processor");
    for (int count : {1, 4, 8}) {
        WorkerRecord record{};
        record.count = count;
        // The record lives on this stack frame and is read straight afterwards, so the check
        // relies on runWorkers returning only when its workers are done.
        runWorkers(count, recordWorker, &record);
        bool once = true;
        for (int i = 0; i < count; ++i) once = once && record.runs[i] == 1;
        check(once, "threads: " + std::to_string(count) + " workers run every index once");
        check(record.sawAll == count, "threads: " + std::to_string(count) + " workers run side by side");
    }
}

// What one search call left behind. The grid is copied along with the answer so that runs must
// also agree on where the search stands, not just on what it found.
struct Step {
    int32_t status;
    std::string message;
    SearchGrid grid;
};

std::vector<Step> searchStream(PixelImage& image, int threads, const SeedBatching& batching, int maxSteps) {
    const SeedSearchHooks hooks{nullptr, nullptr, nullptr};
    std::vector<Step> steps;
    ScanContext context = scanContextInit(image);
    for (int k = 0; k < maxSteps; ++k) {
        SeedSearchHit hit = searchNextDecoded(context, unlimitedPlatformBudget(), threads, hooks, batching);
        Step step{hit.status, {}, context.grid};
        if (hit.message != nullptr) {
            step.message.assign(reinterpret_cast<const char*>(hit.message->output),
                                static_cast<size_t>(hit.message->outputIdx));
            destroyMessage(hit.message);
        }
        steps.push_back(step);
        if (hit.status != regionFound) break;
    }
    scanContextClear(context);
    return steps;
}

bool sameStreams(const std::vector<Step>& a, const std::vector<Step>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].status != b[k].status || a[k].message != b[k].message ||
            std::memcmp(&a[k].grid, &b[k].grid, sizeof a[k].grid) != 0)
            return false;
    }
    return true;
}

// Takes over the image and destroys it at the end. The one-thread run is the reference, and its
// last status is checked first, so that equal but wrong streams do not pass.
void checkSameAnswers(const char* name, PixelImage* image, int32_t lastStatus, int maxSteps) {
    if (!check(image != nullptr, std::string("threads: ") + name + " picture made")) return;
    const std::vector<Step> sequential = searchStream(*image, 1, SeedBatching{}, maxSteps);
    check(!sequential.empty() && sequential.back().status == lastStatus,
          std::string("threads: ") + name + " searched to its expected end on one thread");
    // A second batching, so that the answers are shown not to depend on how the seeds are grouped.
    const SeedBatching small{0, 64, 256};
    for (int threads : {2, 4, 8}) {
        check(sameStreams(sequential, searchStream(*image, threads, SeedBatching{}, maxSteps)),
              std::string("threads: ") + name + ", " + std::to_string(threads) + " threads, default batches");
        check(sameStreams(sequential, searchStream(*image, threads, small, maxSteps)),
              std::string("threads: ") + name + ", " + std::to_string(threads) + " threads, small batches");
    }
    destroyPixelImage(image);
}

}  // namespace

void runThreadChecks() {
    checkWorkers();
    // Any other status ends the stream, so regionFound as the last one means twelve hits in a row.
    // The clutter picture has to run out of grid by its second step.
    checkSameAnswers("symbol fixture", readBmpFile("fixtures\\symbol.bmp", 128), regionFound, 12);
    checkSameAnswers("clutter", testing::renderClutter(200, 160, 5), regionGridExhausted, 2);
}

}  // namespace ecc200::wintest
