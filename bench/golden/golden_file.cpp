/*
 * Turns exact search outcomes into the golden text, reads that text back and lists the differences
 * between two sets of results. The functions meet in GoldenFile, whose map is keyed by picture
 * name and path name. Values are compared as strings, so goldenOutcomeText and parseGoldenFile
 * must lay out an outcome the same way, down to the single spaces between words. Corners become
 * text rounded to three decimals, so smaller differences can vanish before any comparison.
 */
#include "bench/golden/golden_file.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace ecc200::bench {

namespace {

// A coordinate to 1/1000 pixel, without a negative zero.
std::string coordinate(double v) {
    double rounded = std::round(v * 1000.0) / 1000.0;
    // Minus zero compares equal to zero, so this assignment drops the sign: -0.0004 rounds to
    // -0.0, which would print as -0.000 and differ from 0.000.
    if (rounded == 0.0) rounded = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", rounded);
    return text;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

const char* const kCornerNames[4] = {"bottom-left", "bottom-right", "top-right", "top-left"};

// What differs between two outcome texts of one key.
std::string describeChange(const std::string& key, const std::string& before,
                           const std::string& after) {
    // A decoded outcome is six words: the word decoded, the hex bytes, then four corners in the
    // order of kCornerNames. Only two such outcomes are compared word by word; none against
    // decoded is shown whole.
    const std::vector<std::string> a = words(before), b = words(after);
    std::string text = key + ":";
    if (a.empty() || b.empty() || a[0] != b[0]) return text + " " + before + " -> " + after;
    if (a.size() != b.size() || a.size() != 6) return text + " " + before + " -> " + after;
    if (a[1] != b[1]) text += " bytes " + a[1] + " -> " + b[1] + ";";
    for (int c = 0; c < 4; ++c)
        if (a[2 + c] != b[2 + c])
            text += std::string(" ") + kCornerNames[c] + " " + a[2 + c] + " -> " + b[2 + c] + ";";
    // Each part added above ends in a semicolon, and the last one is cut off here.
    text.pop_back();
    return text;
}

}  // namespace

std::string goldenOutcomeText(const ExactOutcome& outcome) {
    if (!outcome.decoded) return "none";
    std::string text = "decoded ";
    // The dash keeps an empty message as a word of its own; without it the line would have seven
    // words and parseGoldenFile would reject it.
    text += outcome.bytes.empty() ? "-" : toHex(outcome.bytes);
    for (const Vec2& c : outcome.corners) text += " " + coordinate(c.x) + "," + coordinate(c.y);
    return text;
}

std::string goldenKey(const std::string& name, ExportPath path) {
    return name + " " + exportPathName(path);
}

std::string formatGoldenFile(const GoldenFile& golden) {
    std::string text;
    for (const std::string& h : golden.header) text += h + "\n";
    for (const auto& [key, rest] : golden.lines) text += key + " " + rest + "\n";
    return text;
}

bool parseGoldenFile(const std::string& text, GoldenFile& golden, std::string* error) {
    golden = GoldenFile{};
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty()) continue;
        if (line[0] == '#') {
            golden.header.push_back(line);
            continue;
        }
        const std::vector<std::string> w = words(line);
        ExportPath path;
        // Three words are name, path and none; eight are name, path, decoded, the bytes and four
        // corners. The form of the hex and the coordinates is not checked.
        const bool shapeOk = w.size() >= 3 && exportPathFromName(w[1], path) &&
                             ((w[2] == "none" && w.size() == 3) ||
                              (w[2] == "decoded" && w.size() == 8));
        if (!shapeOk) {
            if (error) *error = "line " + std::to_string(number) + ": not a result: " + line;
            return false;
        }
        // Joining with single spaces gives the form goldenOutcomeText writes, so extra spacing in
        // the file makes no difference. A repeated key keeps its last line.
        std::string rest = w[2];
        for (size_t i = 3; i < w.size(); ++i) rest += " " + w[i];
        golden.lines[w[0] + " " + w[1]] = rest;
    }
    return true;
}

std::vector<std::string> compareGolden(const GoldenFile& expected, const GoldenFile& actual,
                                       bool onlyActualKeys) {
    std::vector<std::string> differences;
    if (expected.header != actual.header) {
        std::string text = "corpus: the golden file was written for";
        for (const std::string& h : expected.header) text += " [" + h + "]";
        text += ", this run has";
        for (const std::string& h : actual.header) text += " [" + h + "]";
        differences.push_back(text);
    }
    // The first pass finds changed and missing keys, the second finds keys that only the run has.
    // Those are reported even for a subset check.
    for (const auto& [key, rest] : expected.lines) {
        const auto found = actual.lines.find(key);
        if (found == actual.lines.end()) {
            if (!onlyActualKeys) differences.push_back(key + ": missing from this run");
        } else if (found->second != rest) {
            differences.push_back(describeChange(key, rest, found->second));
        }
    }
    for (const auto& [key, rest] : actual.lines)
        if (expected.lines.count(key) == 0)
            differences.push_back(key + ": not in the golden file (" + rest + ")");
    return differences;
}

}  // namespace ecc200::bench
