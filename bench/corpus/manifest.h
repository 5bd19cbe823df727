// The corpus manifest: one line per picture, tab-separated:
//   name  category  bmp-file  picture-file  width  height  expected  fnv
// Files are relative to the manifest's folder. expected is the message in hex
// ("-" for a picture without a symbol); fnv is the FNV-1a hash of the BMP
// file's bytes, so that two corpora can be compared without their pixels.
// A picture with several symbols has a ninth field: every symbol's message
// in hex, comma-separated (expected is then the first of them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ecc200::bench {

struct ManifestEntry {
    std::string name;
    std::string category;
    std::string bmpFile;      // 24-bit BMP: the picture's pixels
    std::string pictureFile;  // what the picture decoder reads (a JPEG or the BMP)
    int width = 0;
    int height = 0;
    bool hasSymbol = false;
    std::vector<uint8_t> expected;
    std::vector<std::vector<uint8_t>> allExpected;  // pictures of several symbols only
    uint64_t bmpHash = 0;
};

std::string toHex(const std::vector<uint8_t>& bytes);
// false for an odd length or a character that is not a hex digit.
bool fromHex(const std::string& text, std::vector<uint8_t>& bytes);

uint64_t fnv1a(const uint8_t* data, size_t size, uint64_t h = 1469598103934665603ull);

// Whether bytes are the message of one of the picture's symbols.
bool isExpected(const ManifestEntry& entry, const std::vector<uint8_t>& bytes);

std::string formatManifestLine(const ManifestEntry& entry);
bool parseManifestLine(const std::string& line, ManifestEntry& entry);

bool writeManifest(const std::string& path, const std::vector<ManifestEntry>& entries);
// false with a reason in error when the file cannot be read or a line is malformed.
bool readManifest(const std::string& path, std::vector<ManifestEntry>& entries,
                  std::string* error = nullptr);

// The folder part of a path ("." when there is none), and a joined path.
std::string folderOf(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace ecc200::bench
