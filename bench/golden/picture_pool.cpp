/*
 * Hands out picture indexes, largest area first, from one atomic counter shared by all workers.
 * Jobs run concurrently, so they must lock what they share.
 */
#include "bench/golden/picture_pool.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace ecc200::bench {

void forEachPicture(const std::vector<ManifestEntry>& entries, int jobs,
                    const std::function<void(size_t)>& job) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Widened before multiplying, so large pictures do not overflow int.
        return static_cast<long long>(entries[a].width) * entries[a].height >
               static_cast<long long>(entries[b].width) * entries[b].height;
    });
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < order.size();) job(order[i]);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too: 4 jobs start 3 threads.
    for (int t = 1; t < std::max(1, jobs); ++t) threads.emplace_back(worker);
    worker();
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& t : threads) t.join();
}

}  // namespace ecc200::bench
