// ecc200_bench_reader: the public shared library over every picture of the
// corpus in this one process, for wall-time comparisons with other readers.
//
//   ecc200_bench_reader exact|full --corpus DIR [--corpus DIR ...] [--names a,b] [--threads N]
//       [--limit MS|default] [--effort LEVEL] [--all] [--bytes] [--out FILE]
//
// exact calls DataMatrixDecodeImageFile; full calls the full reader
// (ecc200_read_file) and exits 3 when the library that is loaded has none.
// Each line: name, decoded (0/1), correct (the first symbol's bytes are the
// expected ones, or one of them for a picture of several symbols),
// milliseconds, and for full the strategy that read the first symbol (0: the
// exact search; -1: none). --bytes adds the bytes of every symbol read, in
// hex, comma-separated ("-" for none), and for full the call's status
// (ECC200_STATUS_*, 2 when the time limit ended it); --limit default keeps
// the library's time limit (5 s) instead of none. --all reads every symbol of a picture
// (max_symbols 0) instead of the first. --names reads only those pictures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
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

struct FullSettings {
    int threads = 1;
    int limitMs = 1 << 30;
    bool defaultLimit = false;  // the library's default time limit (full only)
    int effort = 0;  // 0: the library's default
    bool all = false;
};

// 1 when decoded; the bytes of every symbol read and the strategy that read
// the first.
int readFull(const std::string& path, const FullSettings& settings, std::vector<std::vector<uint8_t>>& symbols,
             int& strategy, int& status) {
    ecc200_options options;
    ecc200_options_init(&options);
    options.size = sizeof options;
    if (settings.effort != 0) options.effort = settings.effort;
    options.threads = settings.threads;
    if (!settings.defaultLimit) options.time_limit_ms = settings.limitMs;
    if (settings.all) options.max_symbols = 0;
    ecc200_result* result = nullptr;
    status = ecc200_read_file(path.c_str(), &options, &result);
    symbols.clear();
    strategy = -1;
    if (status == ECC200_STATUS_DECODED && result != nullptr && result->symbol_count > 0) {
        for (int i = 0; i < result->symbol_count; ++i)
            symbols.emplace_back(result->symbols[i].data, result->symbols[i].data + result->symbols[i].length);
        strategy = static_cast<int>(result->symbols[0].strategy);
    }
    ecc200_result_free(result);
    return status == ECC200_STATUS_DECODED ? 1 : 0;
}

int readExact(const std::string& path, int limitMs, std::vector<std::vector<uint8_t>>& symbols) {
    std::vector<unsigned char> output(ECC200_MAX_MESSAGE);
    int length = 0;
    const int result = DataMatrixDecodeImageFile(path.c_str(), output.data(), &length, limitMs);
    symbols.clear();
    if (result == 1) symbols.emplace_back(output.begin(), output.begin() + length);
    return result;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream list(text);
    for (std::string item; std::getline(list, item, ',');) items.push_back(item);
    return items;
}

// Every picture of the corpora (or the named ones), with its folder.
bool readCorpora(const std::vector<std::string>& corpora, const std::vector<std::string>& names,
                 std::vector<std::pair<std::string, ManifestEntry>>& pictures) {
    for (const std::string& corpus : corpora) {
        std::vector<ManifestEntry> entries;
        std::string error;
        if (!readManifest(joinPath(corpus, "manifest.txt"), entries, &error)) {
            std::fprintf(stderr, "ecc200_bench_reader: %s\n", error.c_str());
            return false;
        }
        for (const ManifestEntry& e : entries)
            if (names.empty() || std::find(names.begin(), names.end(), e.name) != names.end())
                pictures.emplace_back(corpus, e);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string outPath;
    std::vector<std::string> corpora, names;
    FullSettings settings;
    bool withBytes = false, usage = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--all") settings.all = true;
        else if (arg == "--bytes") withBytes = true;
        else if (!hasValue) usage = true;
        else if (arg == "--corpus") corpora.push_back(argv[++i]);
        else if (arg == "--names") names = splitList(argv[++i]);
        else if (arg == "--threads") settings.threads = std::atoi(argv[++i]);
        else if (arg == "--limit") {
            const std::string limit = argv[++i];
            settings.defaultLimit = limit == "default";
            if (!settings.defaultLimit) settings.limitMs = std::atoi(limit.c_str());
        }
        else if (arg == "--out") outPath = argv[++i];
        else if (arg == "--effort") {
            const std::string level = argv[++i];
            settings.effort = level == "fast"       ? ECC200_EFFORT_FAST
                              : level == "balanced" ? ECC200_EFFORT_BALANCED
                              : level == "thorough" ? ECC200_EFFORT_THOROUGH
                                                    : -1;
        } else usage = true;
    }
    if ((mode != "exact" && mode != "full") || corpora.empty() || settings.effort < 0 || usage) {
        std::fprintf(stderr,
                     "usage: ecc200_bench_reader exact|full --corpus DIR [--corpus DIR ...] [--names a,b] "
                     "[--threads N] [--limit MS|default] [--effort fast|balanced|thorough] [--all] [--bytes] "
                     "[--out FILE]\n");
        return 2;
    }
    if (mode == "full" && !fullReaderPresent()) {
        std::fprintf(stderr, "ecc200_bench_reader: the loaded library has no full reader\n");
        return 3;
    }
    std::vector<std::pair<std::string, ManifestEntry>> pictures;
    if (!readCorpora(corpora, names, pictures)) return 2;
    std::FILE* out = outPath.empty() ? stdout : std::fopen(outPath.c_str(), "w");
    if (out == nullptr) return 2;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [folder, e] : pictures) {
        const std::string path = joinPath(folder, e.pictureFile);
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<std::vector<uint8_t>> symbols;
        int strategy = -1, status = 0;
        const int decoded = mode == "full" ? readFull(path, settings, symbols, strategy, status)
                                           : readExact(path, settings.limitMs, symbols);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const bool correct = decoded && !symbols.empty() && isExpected(e, symbols.front());
        std::fprintf(out, "%s\t%d\t%d\t%.3f", e.name.c_str(), decoded, correct ? 1 : 0, ms);
        if (mode == "full") std::fprintf(out, "\t%d", strategy);
        if (withBytes) {
            std::string list;
            for (const std::vector<uint8_t>& bytes : symbols) list += (list.empty() ? "" : ",") + toHex(bytes);
            std::fprintf(out, "\t%s", list.empty() ? "-" : list.c_str());
            if (mode == "full") std::fprintf(out, "\t%d", status);
        }
        std::fputc('\n', out);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%s: %zu pictures in %.3f s\n", mode.c_str(), pictures.size(), seconds);
    if (out != stdout) std::fclose(out);
    return 0;
}
