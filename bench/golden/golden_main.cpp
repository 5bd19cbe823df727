// ecc200_golden: the exact results of the exports over the benchmark corpus.
//
//   ecc200_golden write   --corpus DIR --golden FILE [--jobs N] [--threads N]
//   ecc200_golden check   --corpus DIR --golden FILE [--jobs N] [--threads N]
//                         [--names a,b] [--verify-exports]
//   ecc200_golden measure --corpus DIR --out FILE [--jobs N] [--threads N] [--names a,b]
//   ecc200_golden memory  --corpus DIR --names NAME --paths PATH
//   ecc200_golden exports --corpus DIR [--paths PATH] [--limit MS] [--out FILE]
//
// write records every picture on every path; check recomputes and prints
// each difference, exiting 1 when there is any. measure writes a table of
// outcomes, times and region statuses per picture and path; memory reports
// the peak memory of one decode in this process; exports calls the real
// exports one after another in this process (for wall-time comparisons).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/golden/exact_paths.h"
#include "bench/golden/golden_file.h"
#include "bench/golden/golden_run.h"
#include "bench/golden/picture_pool.h"
#include "bench/golden/process_memory.h"

namespace {

using namespace ecc200::bench;

// The defaults stand for options not given: all paths, and one job per hardware thread.
// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
struct Arguments {
    std::string command;
    std::string corpus;
    std::string golden;
    std::string out;
    std::vector<std::string> names;
    std::vector<ExportPath> paths = allExportPaths();
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int threads = 0;
    // About 1.07 billion milliseconds, some twelve days, so in practice the limit is not reached
    // unless --limit sets a lower one.
    int limitMs = 1 << 30;
    bool verifyExports = false;
};

// Empty items are dropped, so "a,,b" gives a and b, and an empty text gives an empty list.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Returns 2 so that callers can end with it directly; 1 is kept for differences and for golden
// files that cannot be read or written.
int usage(const char* why) {
    std::fprintf(stderr,
                 "ecc200_golden: %s\n"
                 "usage: ecc200_golden write|check|measure|memory|exports --corpus DIR\n"
                 "       [--golden FILE] [--out FILE] [--jobs N] [--threads N]\n"
                 "       [--names a,b] [--paths bmp128,bmpadaptive,picture,bitmap] [--limit MS]\n"
                 "       [--verify-exports]\n",
                 why);
    return 2;
}

// Fills a from the command line, or returns false with the reason in why. The command word is
// stored as it is; main decides whether it is known.
bool parseArguments(int argc, char** argv, Arguments& a, std::string& why) {
    if (argc < 2) {
        why = "no command";
        return false;
    }
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // The one option without a value is tested first, so that it may stand last on the line.
        // After it, every branch may read argv[++i], because hasValue has been checked.
        if (arg == "--verify-exports") {
            a.verifyExports = true;
        } else if (!hasValue) {
            why = "missing value or unknown option: " + arg;
            return false;
        } else if (arg == "--corpus") {
            a.corpus = argv[++i];
        } else if (arg == "--golden") {
            a.golden = argv[++i];
        } else if (arg == "--out") {
            a.out = argv[++i];
        } else if (arg == "--names") {
            a.names = splitList(argv[++i]);
        } else if (arg == "--paths") {
            // The list starts out holding all paths, so it is emptied before the named ones are
            // added. They are kept in the order given.
            a.paths.clear();
            for (const std::string& p : splitList(argv[++i])) {
                ExportPath path;
                if (!exportPathFromName(p, path)) {
                    why = "unknown path " + p;
                    return false;
                }
                a.paths.push_back(path);
            }
        } else if (arg == "--jobs") {
            // atoi gives 0 for text that is not a number. For jobs that acts as 1 in
            // forEachPicture; for threads it selects the decode loop instead of the reader's seed
            // search.
            a.jobs = std::atoi(argv[++i]);
        } else if (arg == "--threads") {
            a.threads = std::atoi(argv[++i]);
        } else if (arg == "--limit") {
            a.limitMs = std::atoi(argv[++i]);
        } else {
            why = "unknown option " + arg;
            return false;
        }
    }
    if (a.corpus.empty()) {
        why = "no --corpus";
        return false;
    }
    return true;
}

// The manifest's pictures, narrowed to --names.
bool selectPictures(const Arguments& a, std::vector<ManifestEntry>& entries) {
    std::vector<ManifestEntry> all;
    std::string error;
    if (!readManifest(joinPath(a.corpus, "manifest.txt"), all, &error)) {
        std::fprintf(stderr, "ecc200_golden: %s\n", error.c_str());
        return false;
    }
    // Keeps the manifest's order, whatever the order of --names. An empty name list keeps every
    // picture.
    entries.clear();
    for (const ManifestEntry& e : all) {
        if (!a.names.empty() && std::find(a.names.begin(), a.names.end(), e.name) == a.names.end())
            continue;
        entries.push_back(e);
    }
    return true;
}

// Counts the whole manifest, not the pictures chosen by --names. The count goes into the header,
// so a check of a few pictures still has the header of the full corpus and compareGolden does not
// report it as another corpus.
size_t manifestSize(const Arguments& a) {
    std::vector<ManifestEntry> all;
    readManifest(joinPath(a.corpus, "manifest.txt"), all);
    return all.size();
}

// Binary mode keeps the bytes as they are in the file, with no translation of line ends.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Both commands first run the search over the pictures and collect the results in actual; write
// then saves them, while check reads the golden file and compares. runGolden covers all export
// paths, so --paths plays no part here. Either command returns 1 when --verify-exports found a
// mismatch, and write has saved its file by then.
int writeOrCheck(const Arguments& a, const std::vector<ManifestEntry>& entries) {
    if (a.golden.empty()) return usage("no --golden");
    const auto start = std::chrono::steady_clock::now();
    GoldenFile actual;
    actual.header = corpusHeader(joinPath(a.corpus, "manifest.txt"), manifestSize(a));
    std::vector<std::string> mismatches;
    runGolden(entries, a.corpus, GoldenRunOptions{a.jobs, a.threads, a.verifyExports}, actual,
              mismatches);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& m : mismatches) std::printf("export differs: %s\n", m.c_str());

    if (a.command == "write") {
        std::ofstream out(a.golden, std::ios::binary | std::ios::trunc);
        out << formatGoldenFile(actual);
        // The stream buffers its output, so a failed write may show only on flushing. Testing
        // after the flush covers the open, the writes and the flush at once.
        if (!out.flush()) {
            std::fprintf(stderr, "ecc200_golden: cannot write %s\n", a.golden.c_str());
            return 1;
        }
        std::printf("%zu results of %zu pictures written to %s in %.1f s\n", actual.lines.size(),
                    entries.size(), a.golden.c_str(), seconds);
        return mismatches.empty() ? 0 : 1;
    }

    std::string text, error;
    GoldenFile expected;
    // A file that cannot be opened leaves error empty; a file with a bad line fills it with the
    // line number and text.
    if (!readText(a.golden, text) || !parseGoldenFile(text, expected, &error)) {
        std::fprintf(stderr, "ecc200_golden: cannot read %s %s\n", a.golden.c_str(),
                     error.c_str());
        return 1;
    }
    // With --names, the golden file has results this run did not compute. They count as missing
    // only when the run covers the whole corpus.
    const bool subset = !a.names.empty();
    const std::vector<std::string> differences = compareGolden(expected, actual, subset);
    for (const std::string& d : differences) std::printf("differs: %s\n", d.c_str());
    std::printf("%zu results of %zu pictures checked in %.1f s: %zu differences%s\n",
                actual.lines.size(), entries.size(), seconds, differences.size(),
                a.verifyExports ? (mismatches.empty() ? ", the exports agree"
                                                      : ", the exports DISAGREE")
                                : "");
    return differences.empty() && mismatches.empty() ? 0 : 1;
}

// Writes one tab-separated row per picture and path. Rows appear in the order the workers finish,
// which varies from run to run, so readers should match them by name and path rather than by
// position.
int measure(const Arguments& a, const std::vector<ManifestEntry>& entries) {
    std::FILE* out = a.out.empty() ? stdout : std::fopen(a.out.c_str(), "w");
    if (out == nullptr) return usage("cannot write --out");
    std::fprintf(out,
                 "name\tcategory\tpath\twidth\theight\thas_symbol\tdecoded\tcorrect\tload_ms\t"
                 "search_ms\tattempts\tcandidates\ts1\ts4\ts5\ts6\ts7\ts8\ts9\n");
    std::mutex mutex;
    const auto start = std::chrono::steady_clock::now();
    forEachPicture(entries, a.jobs, [&](size_t i) {
        const ManifestEntry& e = entries[i];
        for (ExportPath path : a.paths) {
            const ExactOutcome o = runExactPath(path, e, a.corpus, a.threads);
            // Correct needs a picture that has a symbol and bytes equal to the manifest's. A
            // decode on a picture without a symbol therefore shows decoded 1 and correct 0.
            const bool correct = o.decoded && e.hasSymbol && o.bytes == e.expected;
            // Taken after the search, so the workers search in parallel and only the writing of a
            // row is serialized. Without it, rows and flushes from different workers could
            // interleave.
            std::lock_guard<std::mutex> lock(mutex);
            std::fprintf(out,
                         "%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%.3f\t%.3f\t%lld\t%lld\t%lld\t%lld\t"
                         "%lld\t%lld\t%lld\t%lld\t%lld\n",
                         e.name.c_str(), e.category.c_str(), exportPathName(path), e.width,
                         e.height, e.hasSymbol ? 1 : 0, o.decoded ? 1 : 0, correct ? 1 : 0,
                         o.loadMs, o.searchMs, static_cast<long long>(o.attempts),
                         static_cast<long long>(o.candidates),
                         static_cast<long long>(o.statusCounts[1]),
                         static_cast<long long>(o.statusCounts[4]),
                         static_cast<long long>(o.statusCounts[5]),
                         static_cast<long long>(o.statusCounts[6]),
                         static_cast<long long>(o.statusCounts[7]),
                         static_cast<long long>(o.statusCounts[8]),
                         static_cast<long long>(o.statusCounts[9]));
            // Flushed per row, so a long run that is stopped keeps the rows finished so far.
            std::fflush(out);
        }
    });
    // The summary goes to stderr to keep it out of the table, which may be on stdout.
    std::fprintf(stderr, "measured %zu pictures in %.1f s with %d jobs\n", entries.size(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 a.jobs);
    if (out != stdout) std::fclose(out);
    return 0;
}

// Peak resident memory of one load and decode above what the process held
// before it, from the kernel's high-water mark.
int memory(const Arguments& a, const std::vector<ManifestEntry>& entries) {
    // The high-water mark never falls during the run, so a second decode would be hidden under the
    // first one's peak. One decode per process keeps the figure meaningful.
    if (entries.size() != 1 || a.paths.size() != 1) return usage("memory takes one name and one path");
    // Read after the manifest has been loaded, so that memory is already in the baseline. If the
    // decode stays below an earlier peak, the difference is 0.
    const long long before = peakResidentBytes();
    const ExactOutcome o = runExactPath(a.paths[0], entries[0], a.corpus, a.threads);
    const long long after = peakResidentBytes();
    // The cast applies to the width before the multiplication, so the product is computed in
    // double and cannot overflow an int.
    const double pixels = static_cast<double>(entries[0].width) * entries[0].height;
    // The last column is the growth in bytes per pixel: a rise of 12,000,000 bytes on a 1000 x
    // 1000 picture prints 12.00.
    std::printf("%s\t%s\t%d\t%lld\t%lld\t%.2f\n", entries[0].name.c_str(),
                exportPathName(a.paths[0]), o.decoded ? 1 : 0, before, after,
                (after - before) / pixels);
    return 0;
}

// The real exports, one picture after another in this process.
int exports(const Arguments& a, const std::vector<ManifestEntry>& entries) {
    std::FILE* out = a.out.empty() ? stdout : std::fopen(a.out.c_str(), "w");
    if (out == nullptr) return usage("cannot write --out");
    const auto start = std::chrono::steady_clock::now();
    for (const ManifestEntry& e : entries)
        for (ExportPath path : a.paths) {
            // The clock covers the whole callExport and stops before the row is written, so output
            // is not part of the time.
            const auto t0 = std::chrono::steady_clock::now();
            std::vector<uint8_t> bytes;
            const int result = callExport(path, e, a.corpus, a.limitMs, bytes);
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - t0)
                                  .count();
            // The fourth column is 1 only when the export succeeded on a picture with a symbol and
            // gave the expected bytes.
            std::fprintf(out, "%s\t%s\t%d\t%d\t%.3f\n", e.name.c_str(), exportPathName(path),
                         result, result == 1 && e.hasSymbol && bytes == e.expected ? 1 : 0, ms);
        }
    std::fprintf(stderr, "exports: %zu pictures in %.3f s\n", entries.size(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (out != stdout) std::fclose(out);
    return 0;
}

}  // namespace

// Arguments come first, then the manifest, then the command. An unknown command is therefore
// reported only once the corpus has been read. Usage errors and an unreadable manifest both exit
// with 2.
int main(int argc, char** argv) {
    Arguments a;
    std::string why;
    if (!parseArguments(argc, argv, a, why)) return usage(why.c_str());
    std::vector<ManifestEntry> entries;
    if (!selectPictures(a, entries)) return 2;
    if (a.command == "write" || a.command == "check") return writeOrCheck(a, entries);
    if (a.command == "measure") return measure(a, entries);
    if (a.command == "memory") return memory(a, entries);
    if (a.command == "exports") return exports(a, entries);
    return usage("unknown command");
}
