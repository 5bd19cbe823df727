#include "bench/corpus/manifest.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ecc200::bench {

std::string toHex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// bytes is cleared first and filled pair by pair, so a failure can leave a prefix behind: "41zz"
// returns false with 0x41 in bytes.
bool fromHex(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// h is the running hash, so data can be hashed in pieces by passing each result to the next call.
// A size of 0 returns h unchanged.
uint64_t fnv1a(const uint8_t* data, size_t size, uint64_t h) {
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

bool isExpected(const ManifestEntry& e, const std::vector<uint8_t>& bytes) {
    if (!e.hasSymbol) return false;
    if (e.allExpected.empty()) return bytes == e.expected;
    for (const std::vector<uint8_t>& m : e.allExpected)
        if (m == bytes) return true;
    return false;
}

std::string formatManifestLine(const ManifestEntry& e) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, e.bmpHash);
    std::ostringstream line;
    line << e.name << '\t' << e.category << '\t' << e.bmpFile << '\t' << e.pictureFile << '\t'
         << e.width << '\t' << e.height << '\t' << (e.hasSymbol ? toHex(e.expected) : "-") << '\t'
         << hash;
    for (size_t i = 0; i < e.allExpected.size(); ++i) line << (i == 0 ? '\t' : ',') << toHex(e.allExpected[i]);
    return line.str();
}

bool parseManifestLine(const std::string& line, ManifestEntry& e) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (fields.size() != 8 && fields.size() != 9) return false;
    e = ManifestEntry{};
    e.name = fields[0];
    e.category = fields[1];
    e.bmpFile = fields[2];
    e.pictureFile = fields[3];
    try {
        e.width = std::stoi(fields[4]);
        e.height = std::stoi(fields[5]);
        e.bmpHash = std::stoull(fields[7], nullptr, 16);
    } catch (...) {
        return false;
    }
    e.hasSymbol = fields[6] != "-";
    if (e.hasSymbol && !fromHex(fields[6], e.expected)) return false;
    if (fields.size() == 9) {
        std::istringstream list(fields[8]);
        for (std::string hex; std::getline(list, hex, ',');) {
            e.allExpected.emplace_back();
            if (!fromHex(hex, e.allExpected.back())) return false;
        }
        if (e.allExpected.empty() || e.allExpected.front() != e.expected) return false;
    }
    return !e.name.empty() && e.width > 0 && e.height > 0;
}

bool writeManifest(const std::string& path, const std::vector<ManifestEntry>& entries) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const ManifestEntry& e : entries) out << formatManifestLine(e) << '\n';
    // Flushing before the test lets an error in writing the buffered tail show in the result.
    return static_cast<bool>(out.flush());
}

bool readManifest(const std::string& path, std::vector<ManifestEntry>& entries,
                  std::string* error) {
    entries.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++number;
        if (line.empty()) continue;
        ManifestEntry e;
        if (!parseManifestLine(line, e)) {
            if (error) *error = path + ":" + std::to_string(number) + ": malformed line";
            return false;
        }
        entries.push_back(e);
    }
    return true;
}

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".", which joinPath drops again.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace ecc200::bench
