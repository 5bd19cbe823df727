// What the exact pass keeps of its attempts for the strategies that follow
// it: the candidates its decoder did not read, the outlines size detection
// refused, and its near misses. The seed search tells the exact pass's hooks
// of its attempts on the calling thread, in grid order, once each, whatever
// the number of threads, so the lists are filled by that one thread.
#pragma once

#include <cstddef>
#include <vector>

#include "locate/symbol_region.h"
#include "reader/strategy.h"

namespace ecc200 {

// Regions kept, at most a bounded number (memory on a picture full of
// clutter); one that cannot be kept (out of memory, or beyond the bound) is
// dropped. Filled by one thread at a time.
class KeptRegions {
public:
    explicit KeptRegions(size_t maxKept) : maxKept_(maxKept) {}
    KeptRegions(const KeptRegions&) = delete;
    KeptRegions& operator=(const KeptRegions&) = delete;

    void keep(const SymbolRegion& region);

    // Once the search is over.
    std::vector<SymbolRegion>& regions() { return regions_; }

    // Gives the memory back once the regions are no longer needed.
    void release() { std::vector<SymbolRegion>().swap(regions_); }

private:
    size_t maxKept_;
    std::vector<SymbolRegion> regions_;
};

// The candidates that the exact pass found and its decoder did not read, kept
// for a strategy that decodes candidates otherwise (its decoding waits until
// that pass is over, so that a picture the exact pass reads costs nothing
// more).
class FailedCandidates {
public:
    explicit FailedCandidates(const Strategy* strategy) : strategy_(strategy) {}
    FailedCandidates(const FailedCandidates&) = delete;
    FailedCandidates& operator=(const FailedCandidates&) = delete;

    // The strategy that decodes them; null: none is kept.
    const Strategy* strategy() const { return strategy_; }

    // A candidate that cannot be kept (out of memory, or beyond kMaxKept) is
    // dropped.
    void keep(const SymbolRegion& region) { kept_.keep(region); }

    // From the top of the picture down, then left to right; a candidate that
    // several seeds gave appears once. Called once the search is over.
    std::vector<SymbolRegion>& sorted();

    // Once they are decoded: the memory is given back.
    void release() { kept_.release(); }

private:
    // Bounds the memory a picture full of clutter takes; far above the
    // outlines of any picture with symbols.
    static constexpr size_t kMaxKept = 16384;
    const Strategy* strategy_;
    KeptRegions kept_{kMaxKept};
};

// The exact pass's near misses, for the strategy that decodes them
// (fromNearMisses), kept only while it is allowed.
class NearMisses {
public:
    explicit NearMisses(const Strategy* strategy) : strategy_(strategy) {}
    NearMisses(const NearMisses&) = delete;
    NearMisses& operator=(const NearMisses&) = delete;

    // The strategy that decodes them; null: none is kept.
    const Strategy* strategy() const { return strategy_; }

    // A near miss with its corners where its transforms put them (a rejected
    // calibration may have left others in the record). One that cannot be
    // kept (out of memory, or beyond kMaxKept) is dropped.
    void keep(const SymbolRegion& region);

    // Groups of near misses whose corners round to the same pixels (the many
    // seeds along one symbol's edges locate it again and again), one of each,
    // the groups of most seeds first, ties in picture order (top down, then
    // left to right). A group's count is that of the attempts that gave it,
    // one per seed: the seed search tells each attempt once. Called once the
    // search is over.
    std::vector<SymbolRegion>& ordered();

    // Once they are decoded: the memory is given back.
    void release() { kept_.release(); }

private:
    // Bounds the memory a picture full of clutter takes; far above the
    // near misses of any picture with symbols.
    static constexpr size_t kMaxKept = 65536;
    const Strategy* strategy_;
    KeptRegions kept_{kMaxKept};
};

}  // namespace ecc200
