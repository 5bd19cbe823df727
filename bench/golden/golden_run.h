// The golden results of a corpus: every picture on every export path.
#pragma once

#include <string>
#include <vector>

#include "bench/corpus/manifest.h"
#include "bench/golden/golden_file.h"

namespace ecc200::bench {

// The header lines that name a corpus (its seed-independent identity: the
// number of pictures and the hash of its manifest).
std::vector<std::string> corpusHeader(const std::string& manifestPath, size_t pictures);

struct GoldenRunOptions {
    int jobs = 1;
    int threads = 0;              // > 0: the reader's seed search with that many threads
    bool verifyExports = false;   // also call the real exports and compare their bytes
};

// Runs the pictures (all of entries) and fills golden.lines; differences
// between the recorded bytes and the real exports' bytes go to mismatches.
void runGolden(const std::vector<ManifestEntry>& entries, const std::string& folder,
               const GoldenRunOptions& options, GoldenFile& golden,
               std::vector<std::string>& mismatches);

}  // namespace ecc200::bench
