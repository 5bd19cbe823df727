// Windows test program, run under Wine: "ecc200_win32_tests [GROUP...]" runs the
// named groups of checks (all of them without arguments) and ends with the line
// "N passed, M failed". "ecc200_win32_tests --hold FILE SECONDS" checks
// nothing: it writes FILE.ready once it runs, then waits until FILE is gone
// or SECONDS have passed, which keeps Wine's services running between the
// tests (cmake/wine-keeper.cmake).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "check_groups.h"

namespace {

struct Group {
    const char* name;
    void (*run)();
};

const Group kGroups[] = {
    {"dll", ecc200::wintest::runDllExportChecks},
    {"capture", ecc200::wintest::runCaptureChecks},
    {"picture", ecc200::wintest::runPictureLoadChecks},
    {"image_context", ecc200::wintest::runImageContextChecks},
    {"reader", ecc200::wintest::runReaderChecks},
    {"text", ecc200::wintest::runTextConversionChecks},
    {"threads", ecc200::wintest::runThreadChecks},
};

int holdWhileFileExists(const char* path, int seconds) {
    const DWORD start = GetTickCount();
    const std::string ready = std::string(path) + ".ready";
    if (std::FILE* file = std::fopen(ready.c_str(), "w")) std::fclose(file);
    while (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES &&
           GetTickCount() - start < static_cast<DWORD>(seconds) * 1000) {
        Sleep(100);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0)
        return holdWhileFileExists(argv[2], std::atoi(argv[3]));
    if (argc < 2) {
        for (const Group& group : kGroups) group.run();
        return ecc200::wintest::finishChecks();
    }
    for (int i = 1; i < argc; ++i) {
        const Group* found = nullptr;
        for (const Group& group : kGroups) {
            if (std::strcmp(group.name, argv[i]) == 0) found = &group;
        }
        if (found == nullptr) {
            std::fprintf(stderr, "unknown group %s\n", argv[i]);
            return 2;
        }
        found->run();
    }
    return ecc200::wintest::finishChecks();
}
