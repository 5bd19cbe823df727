#include "json_output.h"

#include <cstdint>
#include <cstdio>

#include "symbol_text.h"
#include "text_escape.h"

namespace ecc200cli {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Appends code point c (below U+0100 or valid UTF-8 already split off) with
// JSON escapes for '"', '\' and the C0, DEL and C1 control characters.
void appendEscapedLatin1(std::string& out, unsigned char c) {
    if (c == '"') {
        out += "\\\"";
    } else if (c == '\\') {
        out += "\\\\";
    } else if (appendControlEscape(out, c)) {
        return;
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string jsonLatin1String(const std::string& bytes) {
    std::string out = "\"";
    // The cast keeps bytes above 127 positive where char is signed; the range tests and shifts in
    // appendEscapedLatin1 depend on that.
    for (char c : bytes) appendEscapedLatin1(out, static_cast<unsigned char>(c));
    out += '"';
    return out;
}

std::string jsonUtf8String(const std::string& path) {
    std::string out = "\"";
    size_t i = 0;
    while (i < path.size()) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(path, i);
            if (length > 0) {
                // A well-formed sequence is copied unchanged, and i skips all of it so that its
                // continuation bytes are not read as Latin-1.
                out.append(path, i, length);
                i += length;
                continue;
            }
            if (c == 0xC2 && i + 1 < path.size()) {
                // U+0080..U+009F in UTF-8: one escaped control character.
                const unsigned char next = static_cast<unsigned char>(path[i + 1]);
                if (next >= 0x80 && next <= 0x9F) {
                    appendEscapedLatin1(out, next);
                    i += 2;
                    continue;
                }
            }
        }
        // ASCII and bytes outside any valid sequence end here. Only one byte is consumed, so a
        // valid sequence right after a bad byte is still recognised.
        appendEscapedLatin1(out, c);
        ++i;
    }
    out += '"';
    return out;
}

std::string hexString(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Without the unsigned cast a negative char would index before the table. The bytes 41 0A
        // give "410a".
        const unsigned char b = static_cast<unsigned char>(c);
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
    }
    return out;
}

namespace {

std::string jsonBool(bool value) { return value ? "true" : "false"; }

// Fixed three decimals, so 12.5 is written as 12.500.
std::string jsonNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

constexpr char kNull[] = "null";

std::string jsonInt(int value) { return std::to_string(value); }

// The ECI list of a symbol: [{"position":P,"eci":E},...].
std::string jsonEcis(const SymbolInfo& symbol) {
    std::string out = "[";
    for (size_t k = 0; k < symbol.ecis.size(); ++k) {
        if (k > 0) out += ",";
        out += "{\"position\":" + jsonInt(symbol.ecis[k].first) +
               ",\"eci\":" + jsonInt(symbol.ecis[k].second) + "}";
    }
    return out + "]";
}

std::string jsonStructuredAppend(const SymbolInfo& symbol) {
    if (!symbol.structuredAppend) return kNull;
    return "{\"position\":" + jsonInt(symbol.saPosition) +
           ",\"count\":" + (symbol.saCount != 0 ? jsonInt(symbol.saCount) : kNull) +
           ",\"file_id\":" + jsonInt(symbol.saFileId) + "}";
}

std::string jsonCorners(const SymbolInfo& symbol) {
    std::string out = "[";
    for (int k = 0; k < 4; ++k) {
        if (k > 0) out += ",";
        out += "[" + jsonNumber(symbol.corners[k][0]) + "," + jsonNumber(symbol.corners[k][1]) + "]";
    }
    return out + "]";
}

// {"ai":...,"title":...,"value":...,"position":...}, ... of GS1 elements.
std::string jsonGs1Elements(const Gs1Info& gs1) {
    std::string out = "[";
    for (size_t k = 0; k < gs1.elements.size(); ++k) {
        const Gs1ElementInfo& e = gs1.elements[k];
        if (k > 0) out += ",";
        out += "{\"ai\":" + jsonUtf8String(e.ai) + ",\"title\":" + (e.hasTitle ? jsonUtf8String(e.title) : kNull) +
               ",\"value\":" + jsonUtf8String(e.value) + ",\"position\":" + jsonInt(e.position) + "}";
    }
    return out + "]";
}

std::string jsonGs1Errors(const Gs1Info& gs1) {
    std::string out = "[";
    for (size_t k = 0; k < gs1.errors.size(); ++k) {
        const Gs1ErrorInfo& e = gs1.errors[k];
        if (k > 0) out += ",";
        out += "{\"ai\":" + (e.ai.empty() ? kNull : jsonUtf8String(e.ai)) + ",\"position\":" + jsonInt(e.position) +
               ",\"error\":" + jsonUtf8String(e.name) + ",\"message\":" + jsonUtf8String(e.message) + "}";
    }
    return out + "]";
}

// The GS1 elements and their verdict, null for a symbol without GS1 data.
std::string jsonGs1Data(const SymbolInfo& symbol) {
    if (!symbol.hasGs1Data) return kNull;
    const Gs1Info& gs1 = symbol.gs1Data;
    return "{\"valid\":" + jsonBool(gs1.valid) + ",\"digital_link\":" + jsonBool(gs1.digitalLink) +
           ",\"bracketed\":" + (gs1.hasBracketed ? jsonUtf8String(gs1.bracketed) : kNull) +
           ",\"elements\":" + jsonGs1Elements(gs1) + ",\"errors\":" + jsonGs1Errors(gs1) + "}";
}

std::string jsonQuality(const SymbolInfo& symbol);

// Every field of one symbol. What a path does not know is null: the exports'
// path knows the bytes only, the full reader's exact mode no content flags.
std::string jsonSymbol(const SymbolInfo& symbol) {
    const bool placed = symbol.positionKnown;
    const bool content = symbol.contentKnown;
    std::string out = "{\"hex\":\"" + hexString(symbol.data) + "\"";
    out += ",\"length\":" + std::to_string(symbol.data.size());
    out += ",\"text\":" + jsonSymbolText(symbol);
    out += ",\"rows\":" + (placed ? jsonInt(symbol.rows) : kNull);
    out += ",\"columns\":" + (placed ? jsonInt(symbol.columns) : kNull);
    out += ",\"corners\":" + (placed ? jsonCorners(symbol) : kNull);
    out += ",\"gs1\":" + (content ? jsonBool(symbol.gs1) : kNull);
    out += ",\"reader_programming\":" + (content ? jsonBool(symbol.readerProgramming) : kNull);
    out += ",\"macro\":" + (content && symbol.macro != 0 ? jsonInt(symbol.macro) : kNull);
    out += ",\"mirrored\":" + (placed ? jsonBool(symbol.mirrored) : kNull);
    out += ",\"eci\":" + (content ? jsonEcis(symbol) : kNull);
    out += ",\"structured_append\":" + (content ? jsonStructuredAppend(symbol) : kNull);
    out += ",\"symbology_identifier\":" +
           (content && !symbol.symbologyIdentifier.empty() ? jsonUtf8String(symbol.symbologyIdentifier)
                                                           : kNull);
    out += ",\"errors_corrected\":" + (placed ? jsonInt(symbol.errorsCorrected) : kNull);
    out += ",\"error_capacity\":" + (placed ? jsonInt(symbol.errorCapacity) : kNull);
    out += ",\"strategy\":" + jsonUtf8String(placed ? strategyName(symbol.strategy) : "exact");
    out += ",\"text_encoding\":" + (symbol.textEncoding.empty() ? kNull : jsonUtf8String(symbol.textEncoding));
    out += ",\"text_encoding_guessed\":" + (symbol.textEncoding.empty() ? kNull : jsonBool(symbol.textGuessed));
    out += ",\"gs1_data\":" + (content ? jsonGs1Data(symbol) : kNull);
    out += ",\"quality\":" + jsonQuality(symbol);
    out += "}";
    return out;
}

std::string jsonGrade(int grade) { return grade >= 0 ? jsonInt(grade) : kNull; }

std::string jsonPoint(const double (&point)[2]) {
    return "[" + jsonNumber(point[0]) + "," + jsonNumber(point[1]) + "]";
}

// Every print-quality figure of a symbol; null when none was asked for.
std::string jsonQuality(const SymbolInfo& symbol) {
    if (!symbol.hasQuality) return kNull;
    const QualityInfo& q = symbol.quality;
    std::string out = "{\"method\":" + jsonUtf8String(qualityMethodName(q.method));
    out += ",\"measured\":" + jsonBool(q.measured);
    out += ",\"reason\":" + (q.measured ? std::string(kNull) : jsonUtf8String(q.reason));
    out += ",\"notice\":" + jsonUtf8String(q.notice);
    out += ",\"overall_grade\":" + jsonGrade(q.overallGrade);
    out += ",\"overall_letter\":" + (q.overallGrade >= 0 ? jsonUtf8String(gradeLetter(q.overallGrade)) : kNull);
    out += ",\"overall_parameter\":" + (q.overallParameter.empty() ? kNull : jsonUtf8String(q.overallParameter));
    out += ",\"module_size\":" + jsonNumber(q.moduleSize);
    out += ",\"aperture\":" + jsonNumber(q.aperture);
    out += ",\"reflectance_max\":" + jsonNumber(q.reflectanceMax);
    out += ",\"reflectance_min\":" + jsonNumber(q.reflectanceMin);
    out += ",\"global_threshold\":" + jsonNumber(q.globalThreshold);
    for (const QualityParameterInfo& p : q.parameters)
        out += ",\"" + std::string(p.name) + "\":{\"value\":" + jsonNumber(p.value) + ",\"grade\":" + jsonGrade(p.grade) +
               "}";
    out += ",\"segments\":[";
    for (size_t k = 0; k < q.segments.size(); ++k) {
        const QualitySegmentInfo& s = q.segments[k];
        if (k > 0) out += ",";
        out += "{\"name\":" + jsonUtf8String(s.name) + ",\"modules\":" + jsonInt(s.modules) +
               ",\"damaged_modules\":" + jsonInt(s.damagedModules) + ",\"grade\":" + jsonGrade(s.grade) +
               ",\"from\":" + jsonPoint(s.from) + ",\"to\":" + jsonPoint(s.to) + "}";
    }
    return out + "]}";
}

std::string jsonIntList(const std::vector<int>& numbers) {
    std::string out = "[";
    for (size_t k = 0; k < numbers.size(); ++k) {
        if (k > 0) out += ",";
        out += jsonInt(numbers[k]);
    }
    return out + "]";
}

// ,"text":...,"hex":...,"length":... of a message, all three null without one.
std::string jsonMessageFields(const SymbolInfo* message) {
    if (message == nullptr) return ",\"text\":null,\"hex\":null,\"length\":null";
    return ",\"text\":" + jsonSymbolText(*message) + ",\"hex\":\"" + hexString(message->data) +
           "\",\"length\":" + std::to_string(message->data.size());
}

}  // namespace

std::string jsonSymbolText(const SymbolInfo& symbol) {
    // The exports' path has no text of the library's: its bytes read as
    // Latin-1 characters, as the reader has always given them there.
    if (!symbol.positionKnown && !symbol.contentKnown) return jsonLatin1String(symbol.data);
    return symbol.hasText ? jsonUtf8String(symbol.text) : kNull;
}

std::string jsonResultLine(const std::string& path, const FileResult& result) {
    const bool decoded = result.outcome == Outcome::decoded && !result.symbols.empty();
    std::string line = "{\"file\":" + jsonUtf8String(path);
    line += ",\"status\":" + jsonUtf8String(result.status);
    line += decoded ? ",\"decoded\":true" : ",\"decoded\":false";
    // text, hex and length: the first symbol's fields of these names.
    line += jsonMessageFields(decoded ? &result.symbols.front() : nullptr);
    line += ",\"symbols\":[";
    for (size_t k = 0; k < result.symbols.size(); ++k) {
        if (k > 0) line += ",";
        line += jsonSymbol(result.symbols[k]);
    }
    line += "]";
    line += ",\"ms\":" + std::to_string(result.ms);
    if (result.outcome == Outcome::unreadable) {
        line += ",\"error\":" + jsonUtf8String(result.reason);
    }
    line += "}\n";
    return line;
}

std::string jsonSequenceLine(const JoinedSequence& sequence) {
    const bool complete = sequence.complete();
    std::string line = "{\"structured_append\":{\"file_id\":" + jsonInt(sequence.fileId);
    line += ",\"count\":" + jsonInt(sequence.count);
    line += ",\"positions\":" + jsonIntList(sequence.positions);
    line += ",\"missing\":" + jsonIntList(sequence.missing);
    line += ",\"conflicting\":" + jsonIntList(sequence.conflicting);
    line += ",\"complete\":" + jsonBool(complete);
    line += jsonMessageFields(complete ? &sequence.message : nullptr);
    line += ",\"gs1_data\":" + (complete ? jsonGs1Data(sequence.message) : kNull);
    line += ",\"parts\":[";
    for (size_t k = 0; k < sequence.parts.size(); ++k) {
        if (k > 0) line += ",";
        line += "{\"file\":" + jsonUtf8String(sequence.parts[k].file) +
                ",\"position\":" + jsonInt(sequence.parts[k].position) + "}";
    }
    line += "]}}\n";
    return line;
}

}  // namespace ecc200cli
