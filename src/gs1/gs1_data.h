// Reading GS1 element strings and GS1 Digital Link URIs: the elements, the
// errors and the verdict. Plain data; nothing throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gs1/gs1_errors.h"

namespace ecc200::gs1 {

struct Gs1Element {
    std::string ai;
    const char* title = nullptr;  // the dictionary's title; null for an unknown AI
    std::string value;            // as given (a Digital Link value percent-decoded)
    int32_t position = 0;         // byte offset of the AI in the input
};

struct Gs1Error {
    std::string ai;  // "" when the error concerns no one AI
    int32_t position = 0;  // byte offset of the fault in the input
    Gs1ErrorCode code = Gs1ErrorCode::none;
    std::string message;  // English
};

struct Gs1Data {
    bool parsed = false;       // the input could be split into elements
    bool valid = false;        // parsed, and no error at all
    bool digitalLink = false;  // read as a GS1 Digital Link URI
    std::string bracketed;     // the elements as "(01)09521234543213(17)261231"
    std::vector<Gs1Element> elements;  // in the order of the input, as far as they could be split
    // At most one error per element (its first), then the errors of the
    // message as a whole: first what splitting found, then the values, then
    // excluded pairs, missing requirements and repeated AIs.
    std::vector<Gs1Error> errors;
};

// An element string as a symbol transmits it after FNC1 in the first
// position: AIs and their values, GS (0x1D) after a value whose length the
// AI does not fix. checkAssociations: also the AIs that an AI requires or
// excludes (the whole of an item's data may span several symbols).
Gs1Data readElementString(const uint8_t* data, size_t size, bool checkAssociations = true);

// The bracketed syntax of encoders' input, "[01]09521234543213[17]261231".
Gs1Data readBracketedString(const uint8_t* data, size_t size, bool checkAssociations = true);

// A GS1 Digital Link URI, "https://example.com/01/09521234543213/10/ABC?17=261231".
Gs1Data readDigitalLink(const uint8_t* data, size_t size, bool checkAssociations = true);

// A cheap test of a symbol's data: http:// or https://, a domain, and a path
// with a primary key AI followed by a value.
bool looksLikeDigitalLink(const uint8_t* data, size_t size);

// Bracketed when the data start with '[', a Digital Link when with http:// or
// https://, else an element string.
Gs1Data readAny(const uint8_t* data, size_t size, bool checkAssociations = true);

}  // namespace ecc200::gs1
