// The four ways into the exact search that the exports offer, driven through
// the same loaders and the same decode loop, with hooks that record which
// candidate decoded and how the search went.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/corpus/manifest.h"
#include "geometry/vec2.h"
#include "image/pixel_image.h"

namespace ecc200::bench {

enum class ExportPath {
    bmpFixed,     // DataMatrixDecodeBitmapFile, threshold 128
    bmpAdaptive,  // DataMatrixDecodeBitmapFile, threshold 0
    picture,      // DataMatrixDecodeImageFile
    bitmap,       // DataMatrixDecodeBitmap on DataMatrixCreateBitmap of the pixels
};

const std::vector<ExportPath>& allExportPaths();
const char* exportPathName(ExportPath path);
// false for an unknown name.
bool exportPathFromName(const std::string& name, ExportPath& path);

// The picture as the export of that path would see it (null if it cannot be
// loaded). folder is the manifest's folder.
PixelImage* loadForPath(ExportPath path, const ManifestEntry& entry, const std::string& folder);

// Outcome of one exact search, as the exports would end it with a limit that
// is never reached.
struct ExactOutcome {
    bool loaded = false;
    bool decoded = false;
    std::vector<uint8_t> bytes;
    Vec2 corners[4] = {};       // bottom-left, bottom-right, top-right, top-left
    int64_t attempts = 0;       // seeds tried
    int64_t statusCounts[10] = {};  // attempts by region status (driver only)
    int64_t candidates = 0;     // candidates handed to the decoder (driver only)
    double loadMs = 0;
    double searchMs = 0;
};

// Runs the decode loop of the exports on the picture (taking it over) with
// recording hooks; threads > 0 runs the reader's seed search instead, with
// that many threads.
ExactOutcome runExact(PixelImage* image, int threads);

// Loads and searches one picture on one path.
ExactOutcome runExactPath(ExportPath path, const ManifestEntry& entry, const std::string& folder,
                          int threads);

// The real export of the path; 1 with the bytes, or 0.
int callExport(ExportPath path, const ManifestEntry& entry, const std::string& folder,
               int timeLimitMs, std::vector<uint8_t>& bytes);

}  // namespace ecc200::bench
