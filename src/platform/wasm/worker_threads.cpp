// Threads in the WebAssembly build. Without ECC200_WASM_POOL (the default
// build) there is one thread and every index runs on it. A threaded build has
// a pool of ECC200_WASM_POOL workers made when the module starts: a thread
// asked for beyond the pool would wait for a worker that is never made, so
// at most that many run at once and the indexes beyond run on the calling
// thread.
#include "platform/platform.h"

#ifdef ECC200_WASM_POOL
#include <thread>
#include <vector>
#endif

namespace ecc200 {

#ifndef ECC200_WASM_POOL

int hardwareThreads() { return 1; }

void runWorkers(int count, void (*work)(int index, void* user), void* user) {
    for (int i = 0; i < count; ++i) work(i, user);
}

#else

// The calling thread and the pool's workers.
int hardwareThreads() { return ECC200_WASM_POOL + 1; }

void runWorkers(int count, void (*work)(int index, void* user), void* user) {
    if (count <= 0) return;
    const int pooled = count - 1 < ECC200_WASM_POOL ? count - 1 : ECC200_WASM_POOL;
    std::vector<std::thread> threads;
    int next = 1;  // the first index without a thread
    try {
        threads.reserve(static_cast<size_t>(pooled));
        for (; next <= pooled; ++next) threads.emplace_back(work, next, user);
    } catch (...) {
        // No thread (or no memory for one): the rest run on this thread.
    }
    work(0, user);
    for (int i = next; i < count; ++i) work(i, user);
    for (std::thread& thread : threads) thread.join();
}

#endif

}  // namespace ecc200
