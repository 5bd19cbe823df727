// Decodes one file: through the full reader, or with --exact through the
// library's exports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gs1_info.h"
#include "options.h"
#include "quality_info.h"

namespace ecc200cli {

enum class Outcome { decoded, notDecoded, unreadable };

// One symbol as the reader reports it; the exports' path fills data only.
struct SymbolInfo {
    std::string data;  // the bytes, exactly
    bool hasText = false;
    std::string text;  // UTF-8, when the reader could convert the bytes
    std::string textEncoding;  // the character set that made text; "" when unknown
    bool textGuessed = false;  // no ECI named it: the bytes were UTF-8
    bool hasGs1Data = false;   // GS1 element strings or a Digital Link URI
    Gs1Info gs1Data;
    bool positionKnown = false;
    // The content flags, ECIs and symbology identifier were read (not so on
    // the exact path, whose plain bytes carry none of them).
    bool contentKnown = false;
    int rows = 0;
    int columns = 0;
    double corners[4][2] = {};  // top-left, top-right, bottom-right, bottom-left
    bool gs1 = false;
    bool readerProgramming = false;
    bool mirrored = false;
    int macro = 0;
    std::vector<std::pair<int, int>> ecis;  // (byte position, ECI number)
    bool structuredAppend = false;
    int saPosition = 0;
    int saCount = 0;
    int saFileId = 0;
    std::string symbologyIdentifier;
    int errorsCorrected = 0;
    int errorCapacity = 0;
    unsigned strategy = 0;
    bool hasQuality = false;  // --quality was given and the reader graded the symbol
    QualityInfo quality;
};

// What --annotate did for a file.
enum class Annotation { none, written, writtenWithoutSymbols, failed };

struct FileResult {
    Outcome outcome = Outcome::notDecoded;
    std::vector<SymbolInfo> symbols;  // in reading order; empty unless decoded
    std::string status;     // the library's status text ("decoded", "no symbol", ...)
    std::string reason;     // why nothing was decoded or the file could not be read
    bool reported = false;  // the library already wrote the reason on standard error
    Annotation annotation = Annotation::none;
    std::string annotationReason;  // why the annotated picture could not be written
    long long ms = 0;       // wall-clock time of the file, loading included
};

FileResult decodeFile(const std::string& path, const Options& options);

}  // namespace ecc200cli
