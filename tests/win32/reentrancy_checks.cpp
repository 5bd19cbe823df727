// Checks that ecc200.dll may be called from several threads at once: four
// threads each decode the same PNG file with DataMatrixDecodeImageFile and
// read it with ecc200_read_file (two threads inside each read), a few times
// over, and every call gives what the same call gave on its own.
#include <windows.h>

#include <process.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "check_groups.h"
#include "ecc200.h"

namespace ecc200::wintest {
namespace {

constexpr int kCallers = 4;
// The outcome arrays in Caller and the loops that fill and compare them are sized by this
// constant, so it can be changed here alone.
constexpr int kRounds = 3;
const char* const kPicture = "fixtures\\symbol.png";

// The __stdcall in each pointer type has to match the DLL's exports: in 32-bit code the callee
// removes the arguments, and a pointer of another convention would leave the stack pointer wrong
// after the call.
struct Api {
    int(__stdcall* decodeImageFile)(const char*, unsigned char*, int*, int);
    int(__stdcall* readFile)(const char*, const ecc200_options*, ecc200_result**);
    void(__stdcall* resultFree)(ecc200_result*);
    void(__stdcall* optionsInit)(ecc200_options*);
};

template <typename F>
bool resolve(HMODULE dll, const char* name, F& out) {
    // GetProcAddress gives null for a missing name, and the cast keeps it null for the check
    // below. Going through void* avoids the compiler warning about casts between unrelated
    // function types.
    out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
    return check(out != nullptr, std::string("reentrancy: ") + name + " resolved");
}

// Everything a call returned, as text: the export's result and bytes; the
// reader's status and each symbol's data, size, errors and exact corners.
std::string decodeOutcome(const Api& api) {
    std::vector<unsigned char> output(ECC200_MAX_MESSAGE);
    int length = 0;
    const int result = api.decodeImageFile(kPicture, output.data(), &length, 5000);
    std::string text = "result " + std::to_string(result);
    // The bytes count as output only when the result is 1. Passing the length keeps zero bytes in
    // the message, where a plain C string would stop at the first one.
    if (result == 1) text += " " + std::string(reinterpret_cast<const char*>(output.data()), static_cast<size_t>(length));
    return text;
}

std::string readOutcome(const Api& api) {
    ecc200_options options;
    // The DLL fills in the whole structure first, so the fields not set below hold its defaults
    // and not stack garbage. Called later, it would overwrite the two settings.
    api.optionsInit(&options);
    options.threads = 2;
    options.time_limit_ms = 60000;
    ecc200_result* result = nullptr;
    const int status = api.readFile(kPicture, &options, &result);
    std::string text = "status " + std::to_string(status);
    for (int i = 0; result != nullptr && i < result->symbol_count; ++i) {
        const ecc200_symbol& s = result->symbols[i];
        char fields[512];
        // %a writes a floating-point number in hexadecimal without rounding, so two texts agree
        // only if the corners agree to the last bit. With %f, small differences between runs would
        // vanish. Eight numbers of at most 24 characters and three integers of at most 11 fit well
        // within 512.
        std::snprintf(fields, sizeof fields, " | %dx%d errors %d corners %a,%a %a,%a %a,%a %a,%a ", s.rows,
                      s.columns, s.errors_corrected, s.corners[0].x, s.corners[0].y, s.corners[1].x,
                      s.corners[1].y, s.corners[2].x, s.corners[2].y, s.corners[3].x, s.corners[3].y);
        // The symbol's data is added outside the fixed buffer, by length, so neither long data nor
        // a zero byte in it is cut.
        text += fields + std::string(reinterpret_cast<const char*>(s.data), static_cast<size_t>(s.length));
    }
    // The text already holds copies of everything needed, so the result can go before the return.
    api.resultFree(result);
    return text;
}

// Each thread writes only to its own Caller, so the strings need no lock. The main thread compares
// them after its wait has seen the threads end.
struct Caller {
    const Api* api;
    HANDLE start;
    std::string decoded[kRounds];
    std::string read[kRounds];
};

unsigned __stdcall callerMain(void* user) {
    Caller& caller = *static_cast<Caller*>(user);
    // Every caller is held here until the event is set, so that the calls overlap instead of the
    // first thread finishing before the last one is created.
    WaitForSingleObject(caller.start, INFINITE);
    for (int round = 0; round < kRounds; ++round) {
        caller.decoded[round] = decodeOutcome(*caller.api);
        caller.read[round] = readOutcome(*caller.api);
    }
    return 0;
}

void checkCallsAtOnce(const Api& api) {
    // The reference outcomes are taken before any thread exists, so nothing else is calling the
    // DLL at that time.
    const std::string decoded = decodeOutcome(api);
    const std::string read = readOutcome(api);
    check(decoded.rfind("result 1 ", 0) == 0, "reentrancy: the PNG decodes on its own");
    // rfind with position 0 tests for a prefix. The bar is part of it because readOutcome writes
    // one per symbol: "status 0" alone, a successful read that found nothing, fails here.
    check(read.rfind("status 0 |", 0) == 0, "reentrancy: the PNG reads on its own");

    // The TRUE asks for a manual-reset event: it stays set and releases all waiting callers. An
    // auto-reset event would let a single thread through per SetEvent.
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!check(start != nullptr, "reentrancy: start event")) return;
    // The vector gets its full size at once, since the threads keep pointers to its elements and
    // growing it later could move them.
    std::vector<Caller> callers(kCallers);
    std::vector<HANDLE> threads;
    for (Caller& caller : callers) {
        caller.api = &api;
        caller.start = start;
        const uintptr_t handle = _beginthreadex(nullptr, 0, callerMain, &caller, 0, nullptr);
        if (handle != 0) threads.push_back(reinterpret_cast<HANDLE>(handle));
    }
    check(threads.size() == kCallers, "reentrancy: four caller threads started");
    SetEvent(start);
    const DWORD waited = WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, 120000);
    check(waited != WAIT_TIMEOUT && waited != WAIT_FAILED, "reentrancy: the callers end");
    for (HANDLE thread : threads) CloseHandle(thread);
    CloseHandle(start);
    if (waited == WAIT_TIMEOUT || waited == WAIT_FAILED) return;

    bool sameDecodes = true;
    bool sameReads = true;
    for (size_t c = 0; c < threads.size(); ++c) {
        for (int round = 0; round < kRounds; ++round) {
            sameDecodes = sameDecodes && callers[c].decoded[round] == decoded;
            sameReads = sameReads && callers[c].read[round] == read;
        }
    }
    check(sameDecodes, "reentrancy: DataMatrixDecodeImageFile on four threads at once gives the lone result");
    check(sameReads, "reentrancy: ecc200_read_file on four threads at once gives the lone result, corners included");
}

}  // namespace

void runReentrancyChecks() {
    HMODULE dll = LoadLibraryA("ecc200.dll");
    if (!check(dll != nullptr, "reentrancy: LoadLibrary(\"ecc200.dll\")")) return;
    Api api{};
    bool ok = resolve(dll, "DataMatrixDecodeImageFile", api.decodeImageFile);
    // resolve stands before "&& ok" so that it runs even after an earlier failure and each missing
    // export is reported. The other way round, the first failure would skip the rest.
    ok = resolve(dll, "ecc200_read_file", api.readFile) && ok;
    ok = resolve(dll, "ecc200_result_free", api.resultFree) && ok;
    ok = resolve(dll, "ecc200_options_init", api.optionsInit) && ok;
    if (ok) checkCallsAtOnce(api);
    check(FreeLibrary(dll) != 0, "reentrancy: FreeLibrary");
}

}  // namespace ecc200::wintest
