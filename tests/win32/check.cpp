/*
 * Keeps the process-wide pass and fail counts behind the test program's checks and turns them into
 * its exit code.
 */
#include "check.h"

#include <cstdio>

namespace ecc200::wintest {
namespace {
int passedCount = 0;
int failedCount = 0;
}  // namespace

bool check(bool ok, const std::string& what) {
    if (ok) {
        ++passedCount;
    } else {
        ++failedCount;
    }
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    // Flushing each line keeps the results so far visible if a later check crashes.
    std::fflush(stdout);
    return ok;
}

void skip(const std::string& what, const std::string& why) {
    std::printf("skip %s: %s\n", what.c_str(), why.c_str());
    std::fflush(stdout);
}

int finishChecks() {
    std::printf("%d passed, %d failed\n", passedCount, failedCount);
    std::fflush(stdout);
    return failedCount == 0 ? 0 : 1;
}

}  // namespace ecc200::wintest
