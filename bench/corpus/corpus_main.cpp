// ecc200_corpus: writes the benchmark corpus.
//   ecc200_corpus [--seed N] [--jobs N] [--set default|wide] [--categories a,b,...] FOLDER
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "bench/corpus/corpus_generator.h"

int main(int argc, char** argv) {
    ecc200::bench::CorpusOptions options;
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--jobs" && i + 1 < argc) {
            options.jobs = std::atoi(argv[++i]);
        } else if (arg == "--set" && i + 1 < argc) {
            options.set = argv[++i];
        } else if (arg == "--categories" && i + 1 < argc) {
            std::istringstream list(argv[++i]);
            for (std::string c; std::getline(list, c, ',');) options.categories.push_back(c);
        } else if (!arg.empty() && arg[0] != '-' && options.folder.empty()) {
            options.folder = arg;
        } else {
            std::fprintf(stderr, "usage: ecc200_corpus [--seed N] [--jobs N] [--set default|wide] [--categories a,b] FOLDER\n");
            return 2;
        }
    }
    if (options.folder.empty()) {
        std::fprintf(stderr, "ecc200_corpus: no folder given\n");
        return 2;
    }
    std::vector<ecc200::bench::ManifestEntry> entries;
    std::string error;
    if (!ecc200::bench::generateCorpus(options, entries, &error)) {
        std::fprintf(stderr, "ecc200_corpus: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu pictures in %s\n", entries.size(), options.folder.c_str());
    return 0;
}
