// ecc200_bench_reader: the public shared library over every picture of the
// corpus in this one process, for wall-time comparisons with other readers.
//
//   ecc200_bench_reader exact|full --corpus DIR [--threads N] [--limit MS] [--effort LEVEL] [--out FILE]
//
// exact calls DataMatrixDecodeImageFile; full calls the full reader
// (ecc200_read_file) and exits 3 when the library that is loaded has none.
// Each line: name, decoded (0/1), correct (the first symbol's bytes are the
// expected ones), milliseconds, and for full the strategy that read the first
// symbol (0: the exact search; -1: none).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/corpus/manifest.h"
#include "ecc200.h"

// Resolved at load time: null while the library has no full reader yet.
#pragma weak ecc200_read_file
#pragma weak ecc200_options_init
#pragma weak ecc200_result_free

namespace {

using namespace ecc200::bench;

bool fullReaderPresent() {
    return &ecc200_read_file != nullptr && &ecc200_options_init != nullptr &&
           &ecc200_result_free != nullptr;
}

// 1 when decoded; bytes of the first symbol and the strategy that read it.
int readFull(const std::string& path, int threads, int limitMs, int effort, std::vector<uint8_t>& bytes,
             int& strategy) {
    ecc200_options options;
    ecc200_options_init(&options);
    options.size = sizeof options;
    if (effort != 0) options.effort = effort;
    options.threads = threads;
    options.time_limit_ms = limitMs;
    ecc200_result* result = nullptr;
    const int status = ecc200_read_file(path.c_str(), &options, &result);
    bytes.clear();
    strategy = -1;
    if (status == ECC200_STATUS_DECODED && result != nullptr && result->symbol_count > 0) {
        bytes.assign(result->symbols[0].data, result->symbols[0].data + result->symbols[0].length);
        strategy = static_cast<int>(result->symbols[0].strategy);
    }
    ecc200_result_free(result);
    return status == ECC200_STATUS_DECODED ? 1 : 0;
}

int readExact(const std::string& path, int limitMs, std::vector<uint8_t>& bytes) {
    std::vector<unsigned char> output(ECC200_MAX_MESSAGE);
    int length = 0;
    const int result = DataMatrixDecodeImageFile(path.c_str(), output.data(), &length, limitMs);
    bytes.clear();
    if (result == 1) bytes.assign(output.begin(), output.begin() + length);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "", corpus, outPath;
    int threads = 1, limitMs = 1 << 30, effort = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--corpus") corpus = argv[i + 1];
        else if (arg == "--threads") threads = std::atoi(argv[i + 1]);
        else if (arg == "--limit") limitMs = std::atoi(argv[i + 1]);
        else if (arg == "--out") outPath = argv[i + 1];
        else if (arg == "--effort") {
            const std::string level = argv[i + 1];
            effort = level == "fast"       ? ECC200_EFFORT_FAST
                     : level == "balanced" ? ECC200_EFFORT_BALANCED
                     : level == "thorough" ? ECC200_EFFORT_THOROUGH
                                           : -1;
        }
    }
    if ((mode != "exact" && mode != "full") || corpus.empty() || effort < 0) {
        std::fprintf(stderr,
                     "usage: ecc200_bench_reader exact|full --corpus DIR [--threads N] "
                     "[--limit MS] [--effort fast|balanced|thorough] [--out FILE]\n");
        return 2;
    }
    if (mode == "full" && !fullReaderPresent()) {
        std::fprintf(stderr, "ecc200_bench_reader: the loaded library has no full reader\n");
        return 3;
    }
    std::vector<ManifestEntry> entries;
    std::string error;
    if (!readManifest(joinPath(corpus, "manifest.txt"), entries, &error)) {
        std::fprintf(stderr, "ecc200_bench_reader: %s\n", error.c_str());
        return 2;
    }
    std::FILE* out = outPath.empty() ? stdout : std::fopen(outPath.c_str(), "w");
    if (out == nullptr) return 2;
    const auto start = std::chrono::steady_clock::now();
    for (const ManifestEntry& e : entries) {
        const std::string path = joinPath(corpus, e.pictureFile);
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<uint8_t> bytes;
        int strategy = -1;
        const int decoded = mode == "full" ? readFull(path, threads, limitMs, effort, bytes, strategy)
                                           : readExact(path, limitMs, bytes);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(out, "%s\t%d\t%d\t%.3f", e.name.c_str(), decoded,
                     decoded && e.hasSymbol && bytes == e.expected ? 1 : 0, ms);
        if (mode == "full") std::fprintf(out, "\t%d", strategy);
        std::fputc('\n', out);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%s: %zu pictures in %.3f s\n", mode.c_str(), entries.size(), seconds);
    if (out != stdout) std::fclose(out);
    return 0;
}
