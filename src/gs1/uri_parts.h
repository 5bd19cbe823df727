// The parts of an http or https URI that a GS1 Digital Link reader needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ecc200::gs1 {

// Where a decoded byte stood in the URI.
struct ByteOrigin {
    int32_t offset;
};

// A piece of the URI: its offset and length.
struct UriSpan {
    size_t offset = 0;
    size_t length = 0;
};

struct UriParts {
    bool ok = false;       // a scheme http or https, a domain and a path
    size_t pathStart = 0;  // the path's first '/'
    std::vector<UriSpan> segments;  // of the path, between its '/'
    std::vector<UriSpan> params;    // of the query, between its '&' (empty ones left out)
};

// Splits text[0, size); the fragment (from '#') is left out. May throw std::bad_alloc.
UriParts splitUri(const char* text, size_t size);

// Whether text[0, size) starts with http:// or https:// (in any case).
bool hasWebScheme(const char* text, size_t size);

// span of text percent-decoded ('+' as a space when plusIsSpace): the bytes,
// and where each stands in text when an escape moved them (else offsets is
// left empty).
void percentDecode(const char* text, UriSpan span, bool plusIsSpace, std::string& out,
                   std::vector<ByteOrigin>& offsets);

}  // namespace ecc200::gs1
