// Runs a job per picture on several worker threads, one picture per worker
// at a time, the largest pictures first so that the workers end together.
#pragma once

#include <functional>
#include <vector>

#include "bench/corpus/manifest.h"

namespace ecc200::bench {

// job(i) for every index of entries; jobs < 1 counts as 1.
void forEachPicture(const std::vector<ManifestEntry>& entries, int jobs,
                    const std::function<void(size_t)>& job);

}  // namespace ecc200::bench
