// Shared by the end-to-end tests: rendered zint symbols written as BMP files
// and decoded through the export, the stage that rejects a picture, and the
// decode-rate tally printed per category.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decode/region_decoder.h"
#include "decode/symbol_size.h"
#include "ecc200.h"
#include "image/bmp_reader.h"
#include "image/pixel_image.h"
#include "locate/scan_context.h"
#include "search/region_search.h"
#include "support/bmp_writer.h"
#include "support/owned_image.h"
#include "support/symbol_renderer.h"
#include "support/test_paths.h"
#include "support/zint_symbol.h"

namespace ecc200::e2e {

using testing::ModuleMatrix;
using testing::OwnedImage;
using testing::RenderOptions;

// Generous: a case that decodes does so in a few milliseconds; a picture
// without a readable symbol ends on the exhausted search pattern, not on this.
constexpr int32_t kLimitMs = 20000;

// Skips the test when zint cannot be run.
#define E2E_REQUIRE_ZINT() \
    if (!::ecc200::testing::zintAvailable()) GTEST_SKIP() << ::ecc200::testing::kZintMissingMessage

inline std::string bytesOf(const unsigned char* data, int length) {
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(std::max(length, 0)));
}

// Printable form of a message for failure output.
inline std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

inline std::string cycle(const std::string& alphabet, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += alphabet[i % alphabet.size()];
    return out;
}

// The zint size argument of a size index (zint numbers the sizes from 1 in
// the same order as the size table).
inline std::string versionArg(int sizeIdx) { return "--vers=" + std::to_string(sizeIdx + 1); }

// The longest prefix length of make(n) that zint fits into the size, searched
// downwards from start. false when not even one unit fits.
template <typename Make>
bool encodeToFill(int sizeIdx, std::vector<std::string> args, size_t start, Make make, std::string& data,
                  ModuleMatrix& matrix) {
    args.push_back(versionArg(sizeIdx));
    for (size_t length = std::max<size_t>(start, 1);;) {
        data = make(length);
        if (testing::zintEncode(data, args, matrix)) return true;
        if (length == 1) return false;
        length -= std::max<size_t>(1, length / 12);
    }
}

// The outcome of one decode call: its result, the message, and whether the
// buffer beyond the message kept its marker.
struct DecodeOutcome {
    int result = 0;
    int length = -1;
    std::string message;
    bool tailUntouched = true;
};

constexpr unsigned char kMarker = 0xA5;
constexpr int kLengthMarker = -12345;

inline DecodeOutcome decodeBmpFile(const std::string& path, int threshold, int32_t limitMs = kLimitMs) {
    std::vector<unsigned char> buffer(ECC200_MAX_MESSAGE + 16, kMarker);
    int length = kLengthMarker;
    DecodeOutcome outcome;
    outcome.result = DataMatrixDecodeBitmapFile(path.c_str(), buffer.data(), &length, threshold, limitMs);
    outcome.length = length;
    const int copied = outcome.result == 1 ? std::max(length, 0) : 0;
    outcome.message = bytesOf(buffer.data(), copied);
    for (size_t i = static_cast<size_t>(copied); i < buffer.size(); ++i) {
        if (buffer[i] != kMarker) outcome.tailUntouched = false;
    }
    return outcome;
}

// Writes the picture to a scratch file of that name, prefixed with the
// running test's name (CTest runs the tests in parallel processes), and
// returns the path (empty when it cannot be written).
inline std::string writePicture(const PixelImage& image, const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string prefix =
        test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() + "." : std::string();
    const std::string path = testing::scratchPath(prefix + name);
    return testing::writeBmp24(image, path) ? path : std::string();
}

// ---- The stage that rejects a picture -------------------------------------

// The stages of one candidate in the order they run; a later one is further.
enum class Stage {
    kNoCandidate = 0,  // no seed inside the picture at all
    kEdgeAtSeed,       // status 4
    kFirstEdge,        // status 5
    kSecondEdge,       // status 6
    kRightEdge,        // status 7
    kTopEdge,          // status 8
    kSizeDetection,    // status 9
    kRegionDecoding,   // status 0, but decodeRegion gives no message
    kDecoded,          // a message came out
};

inline const char* stageName(Stage stage) {
    switch (stage) {
        case Stage::kNoCandidate: return "no candidate";
        case Stage::kEdgeAtSeed: return "edge at seed (status 4)";
        case Stage::kFirstEdge: return "first edge (status 5)";
        case Stage::kSecondEdge: return "second edge (status 6)";
        case Stage::kRightEdge: return "right edge calibration (status 7)";
        case Stage::kTopEdge: return "top edge calibration (status 8)";
        case Stage::kSizeDetection: return "size detection (status 9)";
        case Stage::kRegionDecoding: return "region decoding (decodeRegion)";
        case Stage::kDecoded: return "decoded";
    }
    return "?";
}

inline Stage stageOfStatus(int32_t status) {
    switch (status) {
        case regionNoEdge: return Stage::kEdgeAtSeed;
        case regionNoFirstEdge: return Stage::kFirstEdge;
        case regionNoSecondEdge: return Stage::kSecondEdge;
        case regionNoRightEdge: return Stage::kRightEdge;
        case regionNoTopEdge: return Stage::kTopEdge;
        case regionNoSize: return Stage::kSizeDetection;
        default: return Stage::kNoCandidate;
    }
}

struct StageWalk {
    Stage furthest = Stage::kNoCandidate;
    std::string message;  // of the first candidate that decoded
};

// Walks the search positions of the picture in search order with
// tryRegionAt, as the decode loop does, and decodes each complete candidate;
// stops at the first message, or at the first complete candidate that does
// not decode when stopAtRejected is set (after a failed decode call no later
// candidate can decode, so nothing further can be reached). The picture's
// bounds and edge cache are reset as in a decode call.
inline StageWalk walkStages(PixelImage& image, bool stopAtRejected = true) {
    StageWalk walk;
    ScanContext context = scanContextInit(image);
    for (GridPosition pos = searchGridCurrent(context.grid); pos.status != 2;
         pos = searchGridAdvance(context.grid)) {
        const SymbolRegion region = tryRegionAt(context, pos.x, pos.y);
        Stage reached = stageOfStatus(region.status);
        if (region.status == regionFound) {
            DecodedMessage* message = decodeRegion(image, region, -1);
            if (message != nullptr) {
                walk.furthest = Stage::kDecoded;
                walk.message = bytesOf(message->output, message->outputIdx);
                destroyMessage(message);
                break;
            }
            reached = Stage::kRegionDecoding;
        }
        walk.furthest = std::max(walk.furthest, reached);
        if (stopAtRejected && walk.furthest == Stage::kRegionDecoding) break;
    }
    scanContextClear(context);
    return walk;
}

// The walk over the picture that DataMatrixDecodeBitmapFile builds from the file.
inline StageWalk walkStagesOfFile(const std::string& path, int threshold) {
    OwnedImage image(readBmpFile(path.c_str(), threshold));
    if (!image) return {};
    return walkStages(*image);
}

// ---- Known limitations and rates ------------------------------------------

// What a case is expected to give: the message, or a failure at a stage.
struct Expectation {
    bool decodes = true;
    Stage rejectedAt = Stage::kDecoded;
};

inline Expectation decodes() { return {}; }
inline Expectation rejectedAt(Stage stage) { return {false, stage}; }

// Checks a decode against its expectation. A case expected to fail must fail
// at that very stage, so that a fix (or a regression elsewhere) shows here.
// walk is run only for failures.
template <typename Walk>
void checkOutcome(const std::string& name, const Expectation& expected, const DecodeOutcome& outcome,
                  const std::string& message, Walk walk) {
    SCOPED_TRACE(name);
    if (expected.decodes) {
        if (outcome.result != 1) {
            const StageWalk w = walk();
            ADD_FAILURE() << name << " did not decode; furthest stage: " << stageName(w.furthest);
            return;
        }
        EXPECT_EQ(outcome.length, static_cast<int>(message.size()));
        EXPECT_EQ(shown(outcome.message), shown(message));
        EXPECT_TRUE(outcome.tailUntouched) << "bytes beyond the message were written";
        return;
    }
    if (outcome.result == 1 && outcome.message == message) {
        ADD_FAILURE() << name << " is listed as a known limitation (" << stageName(expected.rejectedAt)
                      << ") but now decodes: move it to the passing cases";
        return;
    }
    EXPECT_EQ(outcome.result, 0) << name << " gave a wrong message: " << shown(outcome.message);
    const StageWalk w = walk();
    EXPECT_EQ(stageName(w.furthest), std::string(stageName(expected.rejectedAt)))
        << name << ": the rejecting stage changed";
}

// A case that the algorithm as written does not decode, by case name, with
// the stage that rejects it.
struct Limitation {
    const char* name;
    Stage stage;
};

// Expectations from a table of limitations; every entry of the table must
// name a case that was run (checked by unusedEntries).
struct LimitationTable {
    std::vector<Limitation> entries;
    std::vector<bool> used = std::vector<bool>(entries.size(), false);

    Expectation expectationFor(const std::string& name) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (name == entries[i].name) {
                used[i] = true;
                return rejectedAt(entries[i].stage);
            }
        }
        return decodes();
    }
    std::string unusedEntries() const {
        std::string out;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!used[i]) out += std::string(out.empty() ? "" : ", ") + entries[i].name;
        }
        return out;
    }
};

// Renders, writes and decodes one case and checks it against the table.
inline bool runRenderedCase(const std::string& name, const ModuleMatrix& matrix, const RenderOptions& options,
                            int threshold, const std::string& message, LimitationTable& table) {
    const testing::RenderedSymbol symbol = testing::renderSymbol(matrix, options);
    OwnedImage image(symbol.image);
    if (!image) {
        ADD_FAILURE() << name << ": rendering failed";
        return false;
    }
    const std::string path = writePicture(*image, "e2e_case.bmp");
    if (path.empty()) {
        ADD_FAILURE() << name << ": the picture could not be written";
        return false;
    }
    const DecodeOutcome outcome = decodeBmpFile(path, threshold);
    checkOutcome(name, table.expectationFor(name), outcome, message,
                 [&] { return walkStagesOfFile(path, threshold); });
    return outcome.result == 1 && outcome.message == message;
}

// Passes over the cases of one category, printed at the end of its test.
struct RateTally {
    std::string category;
    int tried = 0;
    int decoded = 0;
    void add(bool ok) {
        ++tried;
        if (ok) ++decoded;
    }
    ~RateTally() {
        if (tried > 0) {
            std::printf("[decode rate] %s: %d/%d (%.1f%%)\n", category.c_str(), decoded, tried,
                        100.0 * decoded / tried);
        }
    }
};

// A symbol of the given size index filled with text in ASCII encodation.
inline bool plainSymbol(int sizeIdx, const std::string& seed, std::string& data, ModuleMatrix& matrix) {
    const size_t start = static_cast<size_t>(symbolAttribute(attrDataWords, sizeIdx));
    return encodeToFill(sizeIdx, {}, start,
                        [&](size_t n) { return cycle(seed, n); }, data, matrix);
}

}  // namespace ecc200::e2e
