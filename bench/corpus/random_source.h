// A small deterministic random source (splitmix64) for the corpus: the same
// seed gives the same numbers on every compiler and library, which the
// standard distributions do not promise.
#pragma once

#include <cstdint>
#include <string>

namespace ecc200::bench {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : state_(seed) {}

    // Seeded from a corpus seed and a picture's name, so that each picture's
    // draws do not depend on which other pictures are made.
    static RandomSource forPicture(uint64_t seed, const std::string& name) {
        uint64_t h = 1469598103934665603ull ^ seed;
        for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
        return RandomSource(h);
    }

    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform integer in [lo, hi], both included.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

}  // namespace ecc200::bench
