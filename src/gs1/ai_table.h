// The Application Identifiers of the GS1 Barcode Syntax Dictionary. The table
// itself (ai_entries.cpp in the build tree) is generated from the copy of the
// dictionary in data/ at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gs1/char_sets.h"
#include "gs1/linters.h"

namespace ecc200::gs1 {

constexpr int kMaxLintersPerComponent = 4;

// One part of an AI's value: its character set, its length (fixed when
// minLength == maxLength; only the last component varies) and its checks.
struct Component {
    CharSet charSet;
    uint8_t minLength;
    uint8_t maxLength;
    bool optional;  // may be left out when the value ends before it
    Linter linters[kMaxLintersPerComponent];  // Linter::none after the last
};

enum AiFlags : uint8_t {
    kPredefinedLength = 1,      // "*": the length is fixed; no GS follows the value
    kDigitalLinkAttribute = 2,  // "?": may stand in the query of a Digital Link URI
    kPrimaryKey = 4,            // dlpkey: a Digital Link primary key
};

struct AiEntry {
    char ai[5];
    uint8_t aiLength;
    uint8_t flags;                // AiFlags
    uint16_t firstComponent;      // into kComponents
    uint8_t componentCount;
    uint8_t minLength;            // of the whole value
    uint8_t maxLength;
    // req=: groups separated by ' ' (each must hold), alternatives by ','
    // (one must hold), AIs of an alternative by '+' (all present); an 'n'
    // stands for any digit. "" when nothing is required.
    const char* required;
    // ex=: AIs and patterns separated by ','; "" when none.
    const char* excluded;
    // dlpkey=: qualifier sequences separated by '|', AIs by ','; "" for a
    // primary key without qualifiers or an AI that is no key (see kPrimaryKey).
    const char* keyQualifiers;
    const char* title;

    std::string_view name() const { return std::string_view(ai, aiLength); }
    bool has(AiFlags flag) const { return (flags & flag) != 0; }
    const Component* components() const;
};

extern const Component kComponents[];
extern const AiEntry kAiEntries[];
extern const size_t kAiEntryCount;
// The length of every AI that starts with these two digits, 0 when none does.
extern const uint8_t kAiLengthByPrefix[100];

// The entry of an AI, or null.
const AiEntry* findAi(std::string_view ai);

// The length of an AI starting s[0], s[1] (two digits), 0 when no AI starts so.
int aiLengthFromPrefix(char first, char second);

// Whether an AI matches a pattern of the dictionary ('n' matches any digit).
bool matchesAiPattern(std::string_view pattern, std::string_view ai);

}  // namespace ecc200::gs1
