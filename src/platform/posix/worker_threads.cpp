/*
 * Spreads indexed work over POSIX threads: runWorkers fills one WorkerStart slot for each index
 * above 0, runWorker calls the work from its slot, and the slots are freed only after the started
 * threads are joined.
 */
#include <pthread.h>
#include <unistd.h>

#include <new>

#include "platform/platform.h"

namespace ecc200 {

namespace {

struct WorkerStart {
    void (*work)(int index, void* user);
    void* user;
    int index;
    pthread_t thread;
    bool started;
};

void* runWorker(void* arg) {
    const WorkerStart& start = *static_cast<WorkerStart*>(arg);
    start.work(start.index, start.user);
    return nullptr;
}

}  // namespace

int hardwareThreads() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 when it cannot tell, which becomes 1 here.
    return online >= 1 ? static_cast<int>(online) : 1;
}

void runWorkers(int count, void (*work)(int index, void* user), void* user) {
    if (count <= 0) return;
    // Index i uses slot i - 1, so count 4 needs 3 slots. For count 1 or a failed allocation, the
    // loop below runs every index in order on this thread.
    WorkerStart* starts = count > 1 ? new (std::nothrow) WorkerStart[count - 1] : nullptr;
    if (starts == nullptr) {
        for (int i = 0; i < count; ++i) work(i, user);
        return;
    }
    for (int i = 1; i < count; ++i) {
        WorkerStart& start = starts[i - 1];
        start = WorkerStart{work, user, i, pthread_t{}, false};
        start.started = pthread_create(&start.thread, nullptr, runWorker, &start) == 0;
    }
    work(0, user);
    for (int i = 1; i < count; ++i) {
        if (!starts[i - 1].started) work(i, user);
    }
    for (int i = 1; i < count; ++i) {
        if (starts[i - 1].started) pthread_join(starts[i - 1].thread, nullptr);
    }
    delete[] starts;
}

}  // namespace ecc200
