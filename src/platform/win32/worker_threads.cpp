// Threads of the C runtime the DLL already links (msvcrt), so that nothing new
// is imported.
#include <process.h>
#include <windows.h>

#include <new>

#include "platform/platform.h"

namespace ecc200 {

namespace {

// One record for each extra thread. The thread reads it through a pointer, so the array must stay
// alive until all threads have been waited for.
struct WorkerStart {
    void (*work)(int index, void* user);
    void* user;
    int index;
    HANDLE thread;
};

unsigned __stdcall runWorker(void* arg) {
    const WorkerStart& start = *static_cast<WorkerStart*>(arg);
    start.work(start.index, start.user);
    return 0;
}

}  // namespace

int hardwareThreads() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors >= 1 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

// Runs work once for each index from 0 to count - 1 and returns after all have finished. Index 0
// runs on the calling thread, so a count of 4 starts three threads.
void runWorkers(int count, void (*work)(int index, void* user), void* user) {
    if (count <= 0) return;
    WorkerStart* starts = count > 1 ? new (std::nothrow) WorkerStart[count - 1] : nullptr;
    // A count of 1 or a failed allocation runs everything here in sequence.
    if (starts == nullptr) {
        for (int i = 0; i < count; ++i) work(i, user);
        return;
    }
    for (int i = 1; i < count; ++i) {
        WorkerStart& start = starts[i - 1];
        // Filled in before the thread starts. The handle is stored afterwards, possibly while the
        // thread runs, which is harmless because runWorker does not read that field.
        start = WorkerStart{work, user, i, nullptr};
        const uintptr_t handle = _beginthreadex(nullptr, 0, runWorker, &start, 0, nullptr);
        start.thread = reinterpret_cast<HANDLE>(handle);
    }
    work(0, user);
    for (int i = 1; i < count; ++i) {
        // An index whose thread could not be started is run here instead.
        if (starts[i - 1].thread == nullptr) work(i, user);
    }
    for (int i = 1; i < count; ++i) {
        if (starts[i - 1].thread != nullptr) {
            WaitForSingleObject(starts[i - 1].thread, INFINITE);
            CloseHandle(starts[i - 1].thread);
        }
    }
    delete[] starts;
}

}  // namespace ecc200
