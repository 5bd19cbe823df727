// One symbol the full reader found, before it becomes a public record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decode/symbol_content.h"
#include "reader/symbol_outline.h"
#include "reader/symbol_text.h"

namespace ecc200 {

struct SymbolQuality;

struct FoundSymbol {
    // In the source picture's locator coordinates (y upward): the finder
    // corner, the far end of the solid row, the timing corner, the far end of
    // the solid column.
    SymbolOutline outline;
    double moduleSize = 0.0;  // the shorter side over its module count, in pixels
    int32_t sizeIdx = -1;
    int32_t rows = 0;
    int32_t cols = 0;
    // The data (content.data) and what its function characters say; with
    // hasContent false, content.data holds the plain data bytes only.
    SymbolContent content;
    bool hasContent = false;
    std::string text;  // content.data as UTF-8, when hasText
    bool hasText = false;
    TextEncoding textEncoding;  // what made text, when hasText
    int32_t errorsCorrected = 0;
    uint32_t strategy = 0;  // 0: the exact search
    bool mirrored = false;
    // The corrected data and error-correction codewords in symbol order, as
    // the decoder's message held them: what print-quality grading compares
    // the modules against.
    std::vector<uint8_t> codewords;
    // The print-quality figures when the read asked for them, else null.
    std::shared_ptr<const SymbolQuality> quality;
};

}  // namespace ecc200
