#include "reader/exact_pass_candidates.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "geometry/mat3.h"

namespace ecc200 {

namespace {

// The first of a group in the sorted list, and how many seeds gave it.
struct SeedGroup {
    size_t first;
    size_t seeds;
};

}  // namespace

void KeptRegions::keep(const SymbolRegion& region) {
    if (regions_.capacity() == 0) {
        // Room for the bound at once: a large block costs memory only where
        // regions are written, and the list never moves while it grows (a
        // move holds the old block and the new at once).
        try {
            regions_.reserve(maxKept_);
        } catch (...) {
        }
    }
    try {
        if (regions_.size() < maxKept_) regions_.push_back(region);
    } catch (...) {
    }
}

std::vector<SymbolRegion>& FailedCandidates::sorted() {
    std::vector<SymbolRegion>& regions = kept_.regions();
    auto key = [](const SymbolRegion& r) {
        return std::make_tuple(-(r.bottomLeft.y + r.topRight.y), r.bottomLeft.x + r.topRight.x, r.bottomLeft.x,
                               r.bottomLeft.y, r.bottomRight.x, r.bottomRight.y, r.topRight.x, r.topRight.y,
                               r.topLeft.x, r.topLeft.y, r.sizeIdx);
    };
    std::sort(regions.begin(), regions.end(),
              [&](const SymbolRegion& a, const SymbolRegion& b) { return key(a) < key(b); });
    regions.erase(std::unique(regions.begin(), regions.end(),
                              [&](const SymbolRegion& a, const SymbolRegion& b) { return key(a) == key(b); }),
                  regions.end());
    return regions;
}

void NearMisses::keep(const SymbolRegion& region) {
    SymbolRegion kept = region;
    if (!mat3ApplyPoint(kept.bottomLeft, Vec2{0, 0}, region.fit2raw) ||
        !mat3ApplyPoint(kept.bottomRight, Vec2{1, 0}, region.fit2raw) ||
        !mat3ApplyPoint(kept.topRight, Vec2{1, 1}, region.fit2raw) ||
        !mat3ApplyPoint(kept.topLeft, Vec2{0, 1}, region.fit2raw))
        return;
    kept_.keep(kept);
}

std::vector<SymbolRegion>& NearMisses::ordered() {
    std::vector<SymbolRegion>& regions = kept_.regions();
    auto key = [](const SymbolRegion& r, bool rounded) {
        auto at = [rounded](double v) { return rounded ? std::round(v) : v; };
        return std::make_tuple(-at(r.bottomLeft.y + r.topRight.y), at(r.bottomLeft.x + r.topRight.x),
                               at(r.bottomLeft.x), at(r.bottomLeft.y), at(r.bottomRight.x), at(r.bottomRight.y),
                               at(r.topRight.x), at(r.topRight.y), at(r.topLeft.x), at(r.topLeft.y));
    };
    std::sort(regions.begin(), regions.end(), [&](const SymbolRegion& a, const SymbolRegion& b) {
        return std::make_pair(key(a, true), key(a, false)) < std::make_pair(key(b, true), key(b, false));
    });
    std::vector<SeedGroup> groups;
    for (size_t i = 0; i < regions.size(); ++i) {
        if (i == 0 || key(regions[i], true) != key(regions[i - 1], true)) groups.push_back(SeedGroup{i, 0});
        ++groups.back().seeds;
    }
    std::sort(groups.begin(), groups.end(), [](const SeedGroup& a, const SeedGroup& b) {
        return a.seeds != b.seeds ? a.seeds > b.seeds : a.first < b.first;
    });
    std::vector<SymbolRegion> ordered;
    ordered.reserve(groups.size());
    for (const SeedGroup& g : groups) ordered.push_back(regions[g.first]);
    regions.swap(ordered);
    return regions;
}

}  // namespace ecc200
