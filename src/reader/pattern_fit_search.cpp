#include "reader/pattern_fit_search.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "reader/decoders/deconvolved_sampling.h"
#include "reader/decoders/fixed_pattern_fit.h"
#include "reader/decoders/sharpened_sampling.h"
#include "reader/decoders/timing_grid_sampling.h"
#include "reader/decoders/timing_period.h"

namespace ecc200 {

namespace {

// Module pitch, in source pixels, of the sizes a candidate is fitted for:
// larger modules the exact search and the other strategies read.
constexpr double kMinPitch = 0.8;
constexpr double kMaxPitch = 2.6;
// Rows and columns may differ in pitch by this factor at most.
constexpr double kMaxPitchRatio = 1.25;
// An outline is fitted for a size when it agrees this well already: the
// outlines of small-module symbols, up to about half a module off, agree
// from 0.5 up, those of clutter mostly below 0.3.
constexpr double kMinRoughAgreement = 0.35;
// A fit is decoded when its agreement reaches this: the fitted symbols of
// one or two pixel modules agree from about 0.92 up.
constexpr double kMinAgreement = 0.9;
// Sizes fitted and decoded per candidate, the strongest periods first.
constexpr int kDecodedSizes = 2;
// Corner moves of the fit: a quarter module, halved three times.
constexpr double kFirstMove = 0.25;
constexpr int kHalvings = 3;
// A size is fitted when its period along both alternating sides is at least
// this strong (1: a clean square wave of that period).
constexpr double kMinPeriodStrength = 0.3;
// A candidate whose corners all lie this close (pixels) to those of one
// fitted before is passed over.
constexpr double kSameOutline = 0.7;
// Sharpening of the module colours against their neighbours, tried in turn
// once the even and the timing grid fail.
constexpr double kSharpening[] = {0.0, 0.6, 1.2};
// Then the picture modelled as aliased (1) and as anti-aliased (4 samples per
// pixel side).
constexpr int kModelSubsamples[] = {1, 4};
// cos 40 degrees, the exact search's corner tolerance.
constexpr double kSquareDevnCos = 0.76604444311897801;
// Outlines fitted per picture, the largest first.
constexpr size_t kMaxFittedCandidates = 32;

double distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool sameOutline(const SymbolRegion& a, const SymbolRegion& b) {
    return distance(a.bottomLeft, b.bottomLeft) < kSameOutline && distance(a.bottomRight, b.bottomRight) < kSameOutline &&
           distance(a.topRight, b.topRight) < kSameOutline && distance(a.topLeft, b.topLeft) < kSameOutline;
}

// Whether the outline's sides have the pitch of small modules for size i.
bool smallModulePitch(double bottom, double left, int i) {
    const double pitchX = bottom / symbolAttribute(attrSymbolCols, i);
    const double pitchY = left / symbolAttribute(attrSymbolRows, i);
    return pitchX >= kMinPitch && pitchX <= kMaxPitch && pitchY >= kMinPitch && pitchY <= kMaxPitch &&
           pitchX <= kMaxPitchRatio * pitchY && pitchY <= kMaxPitchRatio * pitchX;
}

bool anySmallModuleSize(const SymbolRegion& outline, uint32_t families) {
    const double bottom = distance(outline.bottomLeft, outline.bottomRight);
    const double left = distance(outline.bottomLeft, outline.topLeft);
    for (int i = 0; i < kAllSymbolSizeCount; ++i)
        if ((symbolSizeFamily(i) & families) != 0 && smallModulePitch(bottom, left, i)) return true;
    return false;
}

// Twice the area of the outline's quadrilateral.
double outlineArea(const SymbolRegion& o) {
    const Vec2 c[4] = {o.bottomLeft, o.bottomRight, o.topRight, o.topLeft};
    double twice = 0.0;
    for (int k = 0; k < 4; ++k) twice += c[k].x * c[(k + 1) % 4].y - c[(k + 1) % 4].x * c[k].y;
    return std::fabs(twice);
}

struct Ranked {
    double area;
    size_t index;
};

struct Fit {
    double strength;
    int sizeIdx;
};

// The sizes of the families whose pitch along both sides of the outline is
// that of small modules, by the strength of their period along the two
// alternating sides, the strongest first; at most kDecodedSizes.
int sizesToFit(const PixelImage& image, const SymbolRegion& candidate, uint32_t families, TimingProfiles& profiles,
               Fit (&best)[kDecodedSizes]) {
    if (timingProfilesOf(image, candidate, profiles) != 1) return 0;
    const double bottom = distance(candidate.bottomLeft, candidate.bottomRight);
    const double left = distance(candidate.bottomLeft, candidate.topLeft);
    int count = 0;
    for (int i = 0; i < kAllSymbolSizeCount; ++i) {
        if ((symbolSizeFamily(i) & families) == 0) continue;
        if (!smallModulePitch(bottom, left, i)) continue;
        const int rows = symbolAttribute(attrSymbolRows, i);
        const int cols = symbolAttribute(attrSymbolCols, i);
        const Fit fit{std::min(timingPeriodStrength(profiles, 0, 0.5 * cols),
                               timingPeriodStrength(profiles, 1, 0.5 * rows)),
                      i};
        if (fit.strength < kMinPeriodStrength) continue;
        // Insertion into the short list, strongest first.
        int k = count < kDecodedSizes ? count++ : kDecodedSizes;
        while (k > 0 && best[k - 1].strength < fit.strength) {
            if (k < kDecodedSizes) best[k] = best[k - 1];
            --k;
        }
        if (k < kDecodedSizes) best[k] = fit;
    }
    return count;
}

// The message of the first of the sizes whose fit agrees well and decodes,
// or null; decoded is then that fit.
DecodedMessage* decodeFitted(const ScanContext& context, const SymbolRegion& candidate, const Fit* fits,
                             int count, SymbolRegion& decoded) {
    const PixelImage& image = *context.image;
    for (int k = 0; k < count; ++k) {
        SymbolRegion region = candidate;
        ColorAxis axis;
        const int sizeIdx = fits[k].sizeIdx;
        if (finderColorAxis(image, region, sizeIdx, axis) <= 0.0 ||
            fixedPatternAgreement(image, region, sizeIdx, axis) < kMinRoughAgreement)
            continue;
        const double agreement = fitCornersToFixedPattern(context, region, sizeIdx, axis, kFirstMove, kHalvings);
        if (agreement < kMinAgreement || regionTakeSize(image, region, sizeIdx) != 1) continue;
        DecodedMessage* message = decodeRegion(image, region, -1);
        if (message == nullptr) message = decodeRegionOnTimingGrid(image, region, -1);
        for (double sharpen : kSharpening)
            if (message == nullptr) message = decodeRegionSharpened(image, region, sharpen, -1);
        for (int subsamples : kModelSubsamples)
            if (message == nullptr) message = decodeRegionDeconvolved(image, region, subsamples, -1);
        decoded = region;
        if (message != nullptr) return message;
    }
    return nullptr;
}

}  // namespace

bool searchWithPatternFit(PixelImage& source, const SymbolRegion* outlines, size_t count,
                          uint32_t sizeFamilies, const TimeBudget& budget, const CandidateSink& sink) {
    // The outlines of small-module sizes, largest first: a symbol's own
    // outline before the small ones inside its data.
    std::vector<Ranked> ranked;
    for (size_t i = 0; i < count; ++i)
        if (anySmallModuleSize(outlines[i], sizeFamilies)) ranked.push_back(Ranked{outlineArea(outlines[i]), i});
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.area != b.area ? a.area > b.area : a.index < b.index;
    });
    // What the fit's outline checks read of a context: the picture and the
    // exact search's corner tolerance. (scanContextInit would wipe the
    // picture's edge cache, which the fit does not use.)
    ScanContext context{};
    context.image = &source;
    context.squareDevnCos = kSquareDevnCos;
    context.sizeFamilies = sizeFamilies;
    std::vector<SymbolRegion> seen;
    std::unique_ptr<TimingProfiles> profiles(new TimingProfiles);
    for (const Ranked& r : ranked) {
        if (seen.size() >= kMaxFittedCandidates) break;
        if (budget.spent()) return true;
        const SymbolRegion& candidate = outlines[r.index];
        if (std::any_of(seen.begin(), seen.end(), [&](const SymbolRegion& s) { return sameOutline(s, candidate); }) ||
            sink.known(candidate, sink.user))
            continue;
        seen.push_back(candidate);
        Fit fits[kDecodedSizes];
        const int sizes = sizesToFit(source, candidate, sizeFamilies, *profiles, fits);
        SymbolRegion decoded = candidate;
        DecodedMessage* message = decodeFitted(context, candidate, fits, sizes, decoded);
        if (message == nullptr) continue;
        decoded.status = regionFound;
        if (!sink.take(decoded, message, sink.user)) break;
    }
    return false;
}

}  // namespace ecc200
