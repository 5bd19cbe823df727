/*
 * Produces the content of a golden file: header lines that identify the corpus, and one result per
 * picture and export path. runGolden spreads the pictures over the pool, and its workers share the
 * golden map and the mismatch list under one mutex. It leaves golden.header alone, so the caller
 * sets that from corpusHeader.
 */
#include "bench/golden/golden_run.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "bench/golden/picture_pool.h"

namespace ecc200::bench {

std::vector<std::string> corpusHeader(const std::string& manifestPath, size_t pictures) {
    std::ifstream in(manifestPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The hash covers the manifest's raw bytes, so any edit to it, even in spacing, normally
    // changes the header and compareGolden reports another corpus.
    const uint64_t hash = fnv1a(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    char line[160];
    std::snprintf(line, sizeof line, "# corpus: %zu pictures, manifest fnv1a %016" PRIx64,
                  pictures, hash);
    return {"# ecc200 exact results of the five exports' search, one line per picture and path",
            "# corners of the decoded candidate: bottom-left (finder corner), bottom-right, "
            "top-right, top-left; picture pixels, y up from the bottom row",
            line};
}

void runGolden(const std::vector<ManifestEntry>& entries, const std::string& folder,
               const GoldenRunOptions& options, GoldenFile& golden,
               std::vector<std::string>& mismatches) {
    std::mutex mutex;
    forEachPicture(entries, options.jobs, [&](size_t i) {
        const ManifestEntry& entry = entries[i];
        for (ExportPath path : allExportPaths()) {
            const ExactOutcome outcome = runExactPath(path, entry, folder, options.threads);
            std::string mismatch;
            if (options.verifyExports) {
                std::vector<uint8_t> bytes;
                // The largest limit is passed because the recorded search runs as if its limit
                // were never reached; a shorter one could end the export early and look like a
                // mismatch.
                const int result = callExport(path, entry, folder, INT_MAX, bytes);
                if (result != (outcome.decoded ? 1 : 0) || bytes != outcome.bytes)
                    mismatch = goldenKey(entry.name, path) + ": the export gives " +
                               (result ? toHex(bytes) : std::string("none")) +
                               ", the recorded search " +
                               (outcome.decoded ? toHex(outcome.bytes) : std::string("none"));
            }
            // Locked only to store the result, after the slow search. The map sorts by key, so the
            // order in which workers finish does not show there; mismatches do keep that order.
            std::lock_guard<std::mutex> lock(mutex);
            golden.lines[goldenKey(entry.name, path)] = goldenOutcomeText(outcome);
            if (!mismatch.empty()) mismatches.push_back(mismatch);
        }
    });
}

}  // namespace ecc200::bench
