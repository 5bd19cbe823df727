/*
 * Wraps allocation so that a chosen one can be made to fail. Each entry point first asks one
 * shared counter whether its turn has come, and if so reports failure without trying to allocate.
 * Arming the hook resets the count and the failure flag, so numbering restarts from one.
 */
#include "reader/reader_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ecc200 {
namespace {

std::atomic<int64_t> failingAllocation{0};
std::atomic<int64_t> allocationCount{0};
std::atomic<bool> failureHappened{false};

// True for the allocation the test hook picked.
bool allocationMustFail() {
    const int64_t target = failingAllocation.load(std::memory_order_relaxed);
    if (target <= 0) return false;
    // fetch_add yields the count before this call: with target 3 the calls see 0, 1 and 2, so just
    // the third matches.
    if (allocationCount.fetch_add(1, std::memory_order_relaxed) + 1 != target) return false;
    failureHappened.store(true, std::memory_order_relaxed);
    return true;
}

}  // namespace

void* readerCalloc(size_t count, size_t size) {
    if (allocationMustFail()) return nullptr;
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    // A zero count or size is raised to 1, since calloc may answer null for an empty request and
    // null means failure here.
    return std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
}

bool hookedAllocationFails() { return allocationMustFail(); }

void readerAllocationPoint() {
    if (allocationMustFail()) throw std::bad_alloc();
}

PixelImage* readerCreatePixelImage(int32_t width, int32_t height) {
    if (allocationMustFail()) return nullptr;
    return createPixelImage(width, height);
}

void failReaderAllocation(int64_t n) {
    allocationCount.store(0, std::memory_order_relaxed);
    failureHappened.store(false, std::memory_order_relaxed);
    failingAllocation.store(n, std::memory_order_relaxed);
}

bool readerAllocationFailed() { return failureHappened.load(std::memory_order_relaxed); }

}  // namespace ecc200
