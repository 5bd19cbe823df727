// Located corners on rendered symbols: the first candidate of the search that
// reaches calibration must have its corners at the symbol's true outer corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "locate/scan_context.h"
#include "locate/search_grid.h"
#include "search/region_search.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/zint_symbol.h"

namespace ecc200 {
namespace {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderedSymbol;
using testing::RenderOptions;

struct CornerCase {
    int version;         // zint --vers: 1..24 square, 25..30 rectangles
    double moduleSize;   // pixels
    double rotation;     // degrees, counter-clockwise
    double perspective;  // corner displacement as a fraction of the symbol side
    // Set for a case that the algorithm as written does not locate, with why.
    const char* expectedFailure = nullptr;
};

// Square versions 1..16 are 10x10 .. 64x64; 25..30 the rectangles 8x18 .. 16x48.
std::vector<CornerCase> cornerCases() {
    std::vector<CornerCase> cases;
    const double modules[] = {3, 4, 5, 6, 7, 8, 9, 10};
    const double quarterTurns[] = {0, 90, 180, 270};
    int n = 0;
    // Every size, module sizes and quarter turns cycling.
    for (int v = 1; v <= 16; ++v, ++n) cases.push_back({v, modules[n % 8], quarterTurns[n % 4], 0});
    for (int v = 25; v <= 30; ++v, ++n) cases.push_back({v, modules[n % 8], quarterTurns[n % 4], 0});
    // Every module size at each quarter turn on a mid size.
    for (double r : quarterTurns)
        for (double m : modules) cases.push_back({6, m, r, 0});
    // Arbitrary angles.
    const double angles[] = {7, 23, 38, 45, 61, 97, 133, 166, 201, 244, 289, 317, 352};
    n = 0;
    for (double a : angles) {
        cases.push_back({4 + (n % 9), modules[(n + 2) % 8], a, 0});
        ++n;
    }
    for (int v : {1, 16, 25, 30})
        for (double a : {30.0, 135.0, 300.0}) cases.push_back({v, 5, a, 0});
    // Mild perspective, straight and turned.
    const double turns[] = {0, 90, 180, 270, 15, 200};
    n = 0;
    for (double a : turns) {
        cases.push_back({5 + 2 * n, modules[(n + 3) % 8], a, 0.04});
        cases.push_back({26 + (n % 5), modules[(n + 5) % 8], a, 0.03});
        ++n;
    }
    // The second edge ends 0.65 module short of the bottom-right corner, so the
    // right-edge trace starts on the solid row's boundary, takes its near point
    // there and tilts the right side.
    for (CornerCase& c : cases)
        if (c.version == 6 && c.moduleSize == 8 && c.rotation == 317)
            c.expectedFailure = "short second edge tilts the right side";
    return cases;
}

struct Candidate {
    double cornerError = 0;  // in modules, worst of the four corners
    double fitError = 0;     // worst distance of a true corner's fit image from its unit corner
    bool finderCorner = false;
    bool inner = false;      // every corner inside the symbol's outline
    bool correct() const { return cornerError <= 0.5 && fitError <= 0.05 && finderCorner; }
};

struct Outcome {
    bool located = false;    // a candidate reached calibration
    int attempts = 0;        // attempts up to and including the first candidate
    int furthestStatus = 0;  // most advanced rejection before it (highest status)
    Candidate first;
    int correctAttempt = 0;  // attempt of the first correct candidate, 0 if none
    int foundAttempt = 0;    // attempt of the first candidate that passed size detection
    Candidate found;
};

// Statuses of the attempts made before each case's first calibrated
// candidate, and before its first candidate with status 0.
std::map<int, long> gRejections;
std::map<int, long> gRejectionsBeforeFound;
std::vector<int> gAttemptsPerCandidate;
std::vector<int> gAttemptsToCorrect;
std::vector<int> gAttemptsToFound;

// Whether p lies inside the convex outline q[0..3] (counter-clockwise) grown by margin.
bool insideOutline(const Vec2 q[4], Vec2 p, double margin) {
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i];
        const Vec2 b = q[(i + 1) % 4];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double cross = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if (cross < -margin) return false;
    }
    return true;
}

Candidate judge(const RenderedSymbol& symbol, const SymbolRegion& region, double moduleSize) {
    Candidate c;
    const Vec2 found[4] = {region.bottomLeft, region.bottomRight, region.topRight, region.topLeft};
    const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    c.inner = true;
    for (int i = 0; i < 4; ++i) {
        const Vec2 t = symbol.corners[i];
        c.cornerError = std::max(c.cornerError, std::hypot(found[i].x - t.x, found[i].y - t.y) / moduleSize);
        c.inner = c.inner && insideOutline(symbol.corners, found[i], 0.5 * moduleSize);
        Vec2 fit;
        if (!mat3ApplyPoint(fit, t, region.raw2fit)) {
            c.fitError = 1e9;
            continue;
        }
        c.fitError = std::max(c.fitError, std::hypot(fit.x - unit[i].x, fit.y - unit[i].y));
    }
    const Vec2 f = symbol.corners[testing::kBottomLeft];
    c.finderCorner = std::hypot(region.bottomLeft.x - f.x, region.bottomLeft.y - f.y) <= 0.5 * moduleSize;
    c.inner = c.inner && !c.correct();
    return c;
}

// Walks the whole search as the region search does, attempt by attempt.
Outcome locate(const RenderedSymbol& symbol, double moduleSize) {
    Outcome out;
    PixelImage& picture = *symbol.image;
    ScanContext context = scanContextInit(picture);
    GridPosition pos = searchGridCurrent(context.grid);
    int attempt = 0;
    while (pos.status != 2) {
        const GridPosition next = searchGridAdvance(context.grid);
        const SymbolRegion region = tryRegionAt(context, pos.x, pos.y);
        ++attempt;
        pos = next;
        const bool calibrated = region.status == regionNoSize || region.status == regionFound;
        if (out.foundAttempt == 0 && region.status != regionFound) ++gRejectionsBeforeFound[region.status];
        if (!out.located) {
            if (!calibrated) {
                ++gRejections[region.status];
                if (region.status != regionOutside)
                    out.furthestStatus = std::max(out.furthestStatus, static_cast<int>(region.status));
                continue;
            }
            out.located = true;
            out.attempts = attempt;
            out.first = judge(symbol, region, moduleSize);
            gAttemptsPerCandidate.push_back(attempt);
        }
        if (region.status == regionFound && out.foundAttempt == 0) {
            out.foundAttempt = attempt;
            gAttemptsToFound.push_back(attempt);
            out.found = judge(symbol, region, moduleSize);
        }
        if (calibrated && out.correctAttempt == 0 && judge(symbol, region, moduleSize).correct()) {
            out.correctAttempt = attempt;
            gAttemptsToCorrect.push_back(attempt);
        }
        if (out.correctAttempt > 0 && out.foundAttempt > 0) break;
    }
    scanContextClear(context);
    return out;
}

const char* stageName(int status) {
    switch (status) {
        case 1: return "outside";
        case 4: return "no edge (4)";
        case 5: return "first edge (5)";
        case 6: return "second edge (6)";
        case 7: return "right edge (7)";
        case 8: return "top edge (8)";
        case 9: return "size (9)";
        default: return "?";
    }
}

void printRejections(const char* what, const std::map<int, long>& rejections) {
    long total = 0;
    for (const auto& kv : rejections) total += kv.second;
    std::printf("%s (%ld):", what, total);
    for (const auto& kv : rejections) std::printf("  %s %ld", stageName(kv.first), kv.second);
    std::printf("\n");
}

void printAttempts(const char* what, std::vector<int> a) {
    if (a.empty()) return;
    std::sort(a.begin(), a.end());
    long sum = 0;
    for (int v : a) sum += v;
    std::printf("%s (%zu cases): min %d, median %d, mean %.1f, max %d\n", what, a.size(), a.front(),
                a[a.size() / 2], static_cast<double>(sum) / a.size(), a.back());
}

TEST(LocatedCorners, RenderedSymbolsTable) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::vector<CornerCase> cases = cornerCases();
    int passed = 0;
    int expectedFailures = 0;
    int foundPassed = 0;
    std::printf("%-4s %-7s %-6s %-7s %-5s | %-8s %-8s %-10s %-9s %-14s %s\n", "case", "size",
                "module", "rotate", "persp", "attempts", "corner", "fit", "finder", "status 0",
                "first calibrated candidate");
    for (size_t i = 0; i < cases.size(); ++i) {
        const CornerCase& c = cases[i];
        ModuleMatrix matrix;
        std::string error;
        ASSERT_TRUE(testing::zintEncode("1234", {"--vers=" + std::to_string(c.version)}, matrix, &error))
            << error;
        RenderOptions options;
        options.moduleSize = c.moduleSize;
        options.rotationDegrees = c.rotation;
        options.quietZone = 3;
        const double sideX = matrix.cols * c.moduleSize;
        const double sideY = matrix.rows * c.moduleSize;
        if (c.perspective > 0) {
            // The top side drawn shorter and the right side pulled in.
            options.cornerOffsets[testing::kTopLeft] = {c.perspective * sideX, 0};
            options.cornerOffsets[testing::kTopRight] = {-c.perspective * sideX, -c.perspective * sideY};
            options.cornerOffsets[testing::kBottomRight] = {0, c.perspective * sideY};
        }
        const RenderedSymbol symbol = testing::renderSymbol(matrix, options);
        ASSERT_NE(symbol.image, nullptr) << "case " << i;
        OwnedImage owner(symbol.image);

        const Outcome out = locate(symbol, c.moduleSize);
        const bool ok = out.located && out.first.correct();
        char size[16];
        std::snprintf(size, sizeof size, "%dx%d", matrix.rows, matrix.cols);
        std::string result;
        bool expected = false;
        if (ok) {
            result = "pass";
            ++passed;
        } else if (!out.located) {
            result = std::string("not located, furthest stage: ") + stageName(out.furthestStatus);
            expected = c.expectedFailure != nullptr;
        } else if (out.first.inner) {
            // A candidate inside the symbol (a first edge on an inner module
            // boundary) calibrated before the symbol's own: telling the two
            // apart is left to size detection, the next stage.
            result = "first candidate inside the outline, left to size detection";
            expected = out.correctAttempt > 0;
        } else {
            result = "outline with a corner off";
            expected = c.expectedFailure != nullptr && out.correctAttempt > 0;
        }
        if (!ok) {
            result += out.correctAttempt > 0 ? "; correct candidate at attempt " + std::to_string(out.correctAttempt)
                                             : "; no correct candidate in the whole search";
            if (c.expectedFailure) result += std::string(" [") + c.expectedFailure + "]";
            if (expected) ++expectedFailures;
        }
        // The first candidate that also passed size detection (status 0).
        std::string foundResult;
        const bool foundOk = out.foundAttempt > 0 && out.found.correct();
        if (foundOk) {
            foundResult = "found " + std::to_string(out.foundAttempt) + " ok";
            ++foundPassed;
        } else if (out.foundAttempt > 0) {
            foundResult = "found " + std::to_string(out.foundAttempt) + " OFF";
        } else {
            foundResult = "none found";
        }
        std::printf("%-4zu %-7s %-6.0f %-7.0f %-5.2f | %-8d %-8.3f %-10.4f %-9s %-14s %s\n", i, size,
                    c.moduleSize, c.rotation, c.perspective, out.attempts,
                    out.located ? out.first.cornerError : -1.0, out.located ? out.first.fitError : -1.0,
                    out.first.finderCorner ? "yes" : "no", foundResult.c_str(), result.c_str());
        EXPECT_TRUE(ok || expected) << "case " << i << ": " << size << " module " << c.moduleSize
                                    << " rotation " << c.rotation << ": " << result;
        // The first candidate that passes every stage is the symbol itself.
        EXPECT_TRUE(foundOk) << "case " << i << ": " << size << " module " << c.moduleSize << " rotation "
                             << c.rotation << ": " << foundResult;
    }
    std::printf("status 0: %d of %zu cases found the symbol at its corners\n", foundPassed, cases.size());
    std::printf("%d of %zu cases pass; %d expected failures\n", passed, cases.size(), expectedFailures);

    printRejections("rejected seeds before the first calibrated candidate", gRejections);
    printRejections("rejected seeds before the first status-0 candidate", gRejectionsBeforeFound);
    printAttempts("attempts up to the first calibrated candidate", gAttemptsPerCandidate);
    printAttempts("attempts up to the first correct candidate", gAttemptsToCorrect);
    printAttempts("attempts up to the first status-0 candidate", gAttemptsToFound);
}

}  // namespace
}  // namespace ecc200
