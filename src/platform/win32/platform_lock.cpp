// The lock of platform.h on Windows: a critical section in the lock's own
// storage.
#include <windows.h>

#include <new>

#include "platform/platform.h"

namespace ecc200 {

namespace {

CRITICAL_SECTION* sectionIn(unsigned char* storage) { return reinterpret_cast<CRITICAL_SECTION*>(storage); }

}  // namespace

PlatformLock::PlatformLock() {
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof section_, "the storage holds a critical section");
    static_assert(alignof(CRITICAL_SECTION) <= 8, "the storage is aligned for a critical section");
    InitializeCriticalSection(new (section_) CRITICAL_SECTION);
}

PlatformLock::~PlatformLock() { DeleteCriticalSection(sectionIn(section_)); }

void PlatformLock::lock() { EnterCriticalSection(sectionIn(section_)); }

void PlatformLock::unlock() { LeaveCriticalSection(sectionIn(section_)); }

}  // namespace ecc200
