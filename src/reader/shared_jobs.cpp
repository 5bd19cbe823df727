#include "reader/shared_jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/platform.h"

namespace ecc200 {
namespace {

struct Jobs {
    int count = 0;
    void (*job)(int index, void* user) = nullptr;
    void* user = nullptr;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> errorTaken{false};
    std::exception_ptr error;
};

void takeJobs(int, void* user) {
    Jobs& jobs = *static_cast<Jobs*>(user);
    for (;;) {
        const int index = jobs.next.fetch_add(1);
        if (index >= jobs.count || jobs.failed.load()) return;
        try {
            jobs.job(index, jobs.user);
        } catch (...) {
            if (!jobs.errorTaken.exchange(true)) jobs.error = std::current_exception();
            jobs.failed.store(true);
            return;
        }
    }
}

}  // namespace

void runJobs(int threads, int count, void (*job)(int index, void* user), void* user) {
    if (count <= 0) return;
    Jobs jobs;
    jobs.count = count;
    jobs.job = job;
    jobs.user = user;
    runWorkers(std::max(1, std::min(threads, count)), takeJobs, &jobs);
    if (jobs.failed.load()) std::rethrow_exception(jobs.error);
}

}  // namespace ecc200
