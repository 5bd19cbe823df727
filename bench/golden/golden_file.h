// The golden file of exact results: a header of '#' lines naming the corpus,
// then one line per picture and export path, sorted:
//   NAME PATH none
//   NAME PATH decoded HEX BLX,BLY BRX,BRY TRX,TRY TLX,TLY
// HEX is the message ("-" when empty); the corners of the candidate that
// decoded (bottom-left, bottom-right, top-right, top-left) are in picture
// coordinates rounded to 1/1000 pixel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/golden/exact_paths.h"

namespace ecc200::bench {

struct GoldenFile {
    std::vector<std::string> header;           // '#' lines, in order
    std::map<std::string, std::string> lines;  // "NAME PATH" -> the rest of the line
};

// The rest of the line after "NAME PATH ".
std::string goldenOutcomeText(const ExactOutcome& outcome);

std::string goldenKey(const std::string& name, ExportPath path);

// The whole file, lines sorted by key.
std::string formatGoldenFile(const GoldenFile& golden);
// false with a reason for a line that is neither a header nor a result.
bool parseGoldenFile(const std::string& text, GoldenFile& golden, std::string* error = nullptr);

// Each difference as one readable line. With onlyActualKeys, results that the
// expected file has but actual does not are not differences (a subset check).
std::vector<std::string> compareGolden(const GoldenFile& expected, const GoldenFile& actual,
                                       bool onlyActualKeys);

}  // namespace ecc200::bench
