// A symbol's data as ISO/IEC 16022 transmits it, with the metadata its function characters
// carry. decodeData gives the plain data bytes instead (function characters leave none).
#pragma once

#include <cstdint>
#include <vector>

namespace ecc200 {

// An ECI designator: the transmitted data from byte position on is in that ECI.
// eci is kInvalidEci (-1) when the designator codewords name no ECI number.
struct EciMark {
    int32_t position;
    int32_t eci;
};

struct SymbolContent {
    // FNC1 after the first position as GS (0x1D); a Macro 05/06 symbol as "[)>" RS "05" GS
    // (or "06") before and RS EOT after the data; ECI designators left out (see ecis).
    std::vector<uint8_t> data;
    std::vector<EciMark> ecis;
    bool gs1 = false;      // FNC1 in the first position (the fifth after Structured Append)
    bool aimFnc1 = false;  // FNC1 in the second position, after one letter or two digits
    bool readerProgramming = false;
    int macro = 0;  // 5 or 6 for a Macro symbol, else 0
    bool structuredAppend = false;
    int saPosition = 0;  // 1 to 16
    int saCount = 0;     // 2 to 16; 0 when the sequence indicator names no count
    int saFileId = 0;    // the two file identification codewords, high first
    char symbologyId[4] = {']', 'd', '1', '\0'};  // "]d1" to "]d6"
};

// The Macro header and trailer as transmitted.
constexpr int kMacroHeaderLength = 7;  // "[)>" RS "05" GS
constexpr int kMacroTrailerLength = 2;  // RS EOT

// Decodes count data codewords. 1 when decoded, 0 when the codewords cannot be a message
// (the cases where decodeData answers 0). out is replaced in either case.
int decodeSymbolContent(const uint8_t* dataCodewords, int32_t count, SymbolContent& out);

}  // namespace ecc200
