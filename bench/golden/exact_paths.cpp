#include "bench/golden/exact_paths.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>

#include "api/decode_driver.h"
#include "decode/region_decoder.h"
#include "ecc200.h"
#include "image/bmp_reader.h"
#include "platform/platform.h"
#include "search/region_search.h"
#include "search/seed_search.h"
#include "support/platform_clock.h"

namespace ecc200::bench {

namespace {

// The largest 32-bit limit, almost 25 days in milliseconds, so that in practice a run ends with
// the search and its counts do not depend on the machine's speed.
constexpr int32_t kUnreachableLimitMs = INT32_MAX;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A 24-bit bottom-up BMP file's pixels as a library bitmap.
HBITMAP bitmapFromBmpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The 14-byte file header and the 40-byte info header make 54 bytes, so the fixed offsets read
    // below lie inside the file.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return nullptr;
    // Builds a little-endian value byte by byte, whatever the host's byte order. The top byte is
    // made unsigned before the shift because 128 or more would not fit an int once shifted by 24.
    auto u32 = [&](size_t at) {
        return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                    static_cast<uint32_t>(file[at + 3]) << 24);
    };
    const int32_t offset = u32(10), width = u32(18), height = u32(22);
    const int32_t bits = file[28] | file[29] << 8;
    // Rows are padded to a multiple of 4 bytes: width 5 has 15 pixel bytes and (15 + 3) / 4 * 4 =
    // 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // A height below 1 is refused, which includes the negative heights that mark top-down BMP
    // files.
    if (bits != 24 || width < 1 || height < 1 || offset < 54 ||
        file.size() < static_cast<size_t>(offset) + stride * static_cast<size_t>(height))
        return nullptr;
    return DataMatrixCreateBitmap(width, height, 24, file.data() + offset, 0, nullptr, 0);
}

// The user pointer of the decode loop's hooks. It does not own outcome; both live in runExact for
// as long as the loop runs.
struct Recorder {
    ExactOutcome* outcome;
    SymbolRegion lastDecoded;
};

// Makes the library's own attempt and returns its region unchanged, so counting does not alter the
// search. A status outside 0 to 9 still counts as an attempt but goes into no bucket, so the
// buckets may add up to less than attempts.
SymbolRegion countingAttempt(ScanContext& context, int32_t x, int32_t y, void* user) {
    const SymbolRegion region = tryRegionAt(context, x, y);
    ExactOutcome& outcome = *static_cast<Recorder*>(user)->outcome;
    ++outcome.attempts;
    if (region.status >= 0 && region.status < 10) ++outcome.statusCounts[region.status];
    return region;
}

SymbolRegion countingSearch(ScanContext& context, const TimeBudget& budget, void* user) {
    const RegionSearchHooks hooks{countingAttempt, user};
    return findNextRegionWith(context, &budget, hooks);
}

// Counts each region handed to the decoder, including those that give no message.
DecodedMessage* recordingDecode(const PixelImage& image, const SymbolRegion& region, int fixLimit,
                                void* user) {
    Recorder& recorder = *static_cast<Recorder*>(user);
    ++recorder.outcome->candidates;
    DecodedMessage* message = decodeRegion(image, region, fixLimit);
    // The loop stops at the first usable message, so the last one that
    // decoded is the one whose bytes the caller gets.
    if (message != nullptr) recorder.lastDecoded = region;
    return message;
}

// The order walks round the symbol's outline from the bottom left corner, so neighbouring entries
// share a side.
void keepCorners(ExactOutcome& outcome, const SymbolRegion& region) {
    outcome.corners[0] = region.bottomLeft;
    outcome.corners[1] = region.bottomRight;
    outcome.corners[2] = region.topRight;
    outcome.corners[3] = region.topLeft;
}

// Called for every seed, from several threads when the search has them;
// passes over none, only counts.
bool countingSkip(int32_t, int32_t, void* user) {
    // Relaxed order is enough because the counter guards no other data; its total is read after
    // the search returns.
    static_cast<std::atomic<int64_t>*>(user)->fetch_add(1, std::memory_order_relaxed);
    return false;
}

ExactOutcome runSeedSearch(PixelImage* image, int threads) {
    ExactOutcome outcome;
    outcome.loaded = true;
    ScanContext context = scanContextInit(*image);
    std::atomic<int64_t> seeds{0};
    const SeedSearchHooks hooks{countingSkip, nullptr, &seeds};
    SeedSearchHit hit = searchNextDecoded(context, unlimitedPlatformBudget(), threads, hooks);
    if (hit.status == regionFound && hit.message != nullptr) {
        outcome.decoded = true;
        outcome.bytes.assign(hit.message->output, hit.message->output + hit.message->outputIdx);
        keepCorners(outcome, hit.region);
    }
    destroyMessage(hit.message);
    outcome.attempts = seeds.load();
    scanContextClear(context);
    destroyPixelImage(image);
    return outcome;
}

}  // namespace

// exportPathFromName searches this list, so a new path must be added here before its name is
// recognised.
const std::vector<ExportPath>& allExportPaths() {
    static const std::vector<ExportPath> paths = {ExportPath::bmpFixed, ExportPath::bmpAdaptive,
                                                  ExportPath::picture, ExportPath::bitmap};
    return paths;
}

// The default case names the bitmap path, so a new path needs a case of its own to get a distinct
// name.
const char* exportPathName(ExportPath path) {
    switch (path) {
        case ExportPath::bmpFixed:
            return "bmp128";
        case ExportPath::bmpAdaptive:
            return "bmpadaptive";
        case ExportPath::picture:
            return "picture";
        default:
            return "bitmap";
    }
}

// The inverse of exportPathName, by exact match; path is left untouched when the name is unknown.
bool exportPathFromName(const std::string& name, ExportPath& path) {
    for (ExportPath p : allExportPaths())
        if (name == exportPathName(p)) {
            path = p;
            return true;
        }
    return false;
}

// Returns an image that the caller owns, or null when loading fails. The BMP paths differ in the
// threshold argument alone: 128 is fixed, 0 adaptive.
PixelImage* loadForPath(ExportPath path, const ManifestEntry& entry, const std::string& folder) {
    const std::string bmp = joinPath(folder, entry.bmpFile);
    switch (path) {
        case ExportPath::bmpFixed:
            return readBmpFile(bmp.c_str(), 128);
        case ExportPath::bmpAdaptive:
            return readBmpFile(bmp.c_str(), 0);
        case ExportPath::picture: {
            // As DataMatrixDecodeImageFile: load, capture, delete.
            const std::string picture = joinPath(folder, entry.pictureFile);
            HBITMAP bitmap = loadPictureFile(picture.c_str());
            if (bitmap == nullptr) return nullptr;
            PixelImage* image = captureBitmap(bitmap);
            deleteBitmap(bitmap);
            return image;
        }
        default: {
            HBITMAP bitmap = bitmapFromBmpFile(bmp);
            if (bitmap == nullptr) return nullptr;
            // The pixels are captured before the bitmap is deleted; from then on only the image is
            // needed.
            PixelImage* image = captureBitmap(bitmap);
            DataMatrixDeleteBitmap(bitmap);
            return image;
        }
    }
}

ExactOutcome runExact(PixelImage* image, int threads) {
    if (image == nullptr) return ExactOutcome{};
    if (threads > 0) return runSeedSearch(image, threads);
    ExactOutcome outcome;
    outcome.loaded = true;
    Recorder recorder{&outcome, SymbolRegion{}};
    const ExactLoopHooks hooks{countingSearch, recordingDecode, &recorder};
    std::vector<uint8_t> output(ECC200_MAX_MESSAGE);
    int32_t length = 0;
    if (runDecodeLoopWith(ImagePtr(image), output.data(), &length, kUnreachableLimitMs, kPlatformClock, hooks) == 1) {
        outcome.decoded = true;
        outcome.bytes.assign(output.begin(), output.begin() + length);
        keepCorners(outcome, recorder.lastDecoded);
    }
    return outcome;
}

ExactOutcome runExactPath(ExportPath path, const ManifestEntry& entry, const std::string& folder,
                          int threads) {
    const auto start = std::chrono::steady_clock::now();
    PixelImage* image = loadForPath(path, entry, folder);
    const double loadMs = msSince(start);
    // A second start keeps loading out of searchMs, which does include releasing the image and
    // copying the result.
    const auto searchStart = std::chrono::steady_clock::now();
    ExactOutcome outcome = runExact(image, threads);
    outcome.searchMs = msSince(searchStart);
    // Set after the search because runExact returns a whole new outcome.
    outcome.loadMs = loadMs;
    return outcome;
}

// Passes the caller's time limit on, unlike runExact with its unreachable one, so a short limit
// can end a decode here that succeeds there.
int callExport(ExportPath path, const ManifestEntry& entry, const std::string& folder,
               int timeLimitMs, std::vector<uint8_t>& bytes) {
    std::vector<unsigned char> output(ECC200_MAX_MESSAGE);
    int length = 0;
    int result = 0;
    const std::string bmp = joinPath(folder, entry.bmpFile);
    switch (path) {
        case ExportPath::bmpFixed:
            result = DataMatrixDecodeBitmapFile(bmp.c_str(), output.data(), &length, 128, timeLimitMs);
            break;
        case ExportPath::bmpAdaptive:
            result = DataMatrixDecodeBitmapFile(bmp.c_str(), output.data(), &length, 0, timeLimitMs);
            break;
        case ExportPath::picture:
            result = DataMatrixDecodeImageFile(joinPath(folder, entry.pictureFile).c_str(),
                                               output.data(), &length, timeLimitMs);
            break;
        default: {
            // The same loader as in loadForPath, so both routes start from the same pixels.
            HBITMAP bitmap = bitmapFromBmpFile(bmp);
            if (bitmap == nullptr) return 0;
            result = DataMatrixDecodeBitmap(bitmap, output.data(), &length, timeLimitMs);
            DataMatrixDeleteBitmap(bitmap);
        }
    }
    bytes.clear();
    if (result == 1) bytes.assign(output.begin(), output.begin() + length);
    return result;
}

}  // namespace ecc200::bench
