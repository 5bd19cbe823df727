#include "gs1/uri_parts.h"

namespace ecc200::gs1 {

namespace {

bool startsWithNoCase(const char* text, size_t size, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= size) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

size_t schemeLength(const char* text, size_t size) {
    if (startsWithNoCase(text, size, "http://")) return 7;
    if (startsWithNoCase(text, size, "https://")) return 8;
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The spans of text[start, end) between separators; empty ones too when keepEmpty.
void splitSpans(const char* text, size_t start, size_t end, char separator, bool keepEmpty, std::vector<UriSpan>& out) {
    size_t from = start;
    for (size_t i = start; i <= end; ++i) {
        if (i < end && text[i] != separator) continue;
        if (keepEmpty || i > from) out.push_back(UriSpan{from, i - from});
        from = i + 1;
    }
}

}  // namespace

bool hasWebScheme(const char* text, size_t size) { return schemeLength(text, size) != 0; }

UriParts splitUri(const char* text, size_t size) {
    UriParts parts;
    const size_t hostStart = schemeLength(text, size);
    if (hostStart == 0) return parts;
    size_t end = hostStart;
    while (end < size && text[end] != '#') ++end;
    size_t pathStart = hostStart;
    while (pathStart < end && text[pathStart] != '/' && text[pathStart] != '?') ++pathStart;
    if (pathStart == hostStart || pathStart == end || text[pathStart] != '/') return parts;
    size_t pathEnd = pathStart;
    while (pathEnd < end && text[pathEnd] != '?') ++pathEnd;
    parts.ok = true;
    parts.pathStart = pathStart;
    splitSpans(text, pathStart + 1, pathEnd, '/', true, parts.segments);
    if (pathEnd < end) splitSpans(text, pathEnd + 1, end, '&', false, parts.params);
    return parts;
}

void percentDecode(const char* text, UriSpan span, bool plusIsSpace, std::string& out,
                   std::vector<ByteOrigin>& offsets) {
    out.clear();
    offsets.clear();
    bool moved = false;
    const size_t end = span.offset + span.length;
    for (size_t i = span.offset; i < end; ++i) {
        offsets.push_back(ByteOrigin{static_cast<int32_t>(i)});
        const int high = i + 2 < end ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < end ? hexValue(text[i + 2]) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
            moved = true;
        } else if (text[i] == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    if (!moved) offsets.clear();
}

}  // namespace ecc200::gs1
