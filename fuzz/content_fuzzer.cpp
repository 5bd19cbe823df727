// Data codewords -> the transmitted content of ISO/IEC 16022 (function
// characters, Macro header and trailer, ECI designators, Structured Append)
// -> its UTF-8 text.
//
// Input: the data codewords, any number of them (no symbol size applies).
// Besides the sanitizers the target checks the content record: it replaces
// whatever the caller's record held, a refusal leaves it empty, the data
// stays within two bytes per codeword plus the Macro header and trailer,
// ECI marks point into the data in order, the Structured Append, Macro and
// symbology identifier fields hold only values they can take and agree with
// the flags, and the text is valid UTF-8 or not written at all.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "decode/symbol_content.h"
#include "reader/symbol_text.h"

namespace {

constexpr int kMaxEci = 999999;

bool sameContent(const ecc200::SymbolContent& a, const ecc200::SymbolContent& b) {
    if (a.ecis.size() != b.ecis.size()) return false;
    for (size_t i = 0; i < a.ecis.size(); ++i) {
        if (a.ecis[i].position != b.ecis[i].position || a.ecis[i].eci != b.ecis[i].eci) return false;
    }
    return a.data == b.data && a.gs1 == b.gs1 && a.aimFnc1 == b.aimFnc1 &&
           a.readerProgramming == b.readerProgramming && a.macro == b.macro &&
           a.structuredAppend == b.structuredAppend && a.saPosition == b.saPosition &&
           a.saCount == b.saCount && a.saFileId == b.saFileId &&
           std::memcmp(a.symbologyId, b.symbologyId, sizeof a.symbologyId) == 0;
}

// A record full of values that no decode leaves behind.
ecc200::SymbolContent usedRecord() {
    ecc200::SymbolContent content;
    content.data.assign(3, 0xEE);
    content.ecis.push_back({5, 26});
    content.gs1 = content.aimFnc1 = content.readerProgramming = content.structuredAppend = true;
    content.macro = 7;
    content.saPosition = 99;
    content.saCount = 99;
    content.saFileId = -1;
    std::memcpy(content.symbologyId, "]X9", 4);
    return content;
}

bool endsWith(const std::vector<uint8_t>& data, const uint8_t* tail, size_t length) {
    return data.size() >= length && std::memcmp(data.data() + data.size() - length, tail, length) == 0;
}

bool startsWith(const std::vector<uint8_t>& data, const uint8_t* head, size_t length) {
    return data.size() >= length && std::memcmp(data.data(), head, length) == 0;
}

bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        size_t more = 0;
        uint32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            value = lead & 0x07;
        } else {
            return false;
        }
        if (i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (value < least[more] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
        i += more + 1;
    }
    return true;
}

void checkFields(const ecc200::SymbolContent& content, size_t codewords) {
    const size_t most = 2 * codewords + ecc200::kMacroHeaderLength + ecc200::kMacroTrailerLength;
    if (content.data.size() > most) __builtin_trap();
    int32_t previous = 0;
    for (const ecc200::EciMark& mark : content.ecis) {
        if (mark.position < previous || static_cast<size_t>(mark.position) > content.data.size())
            __builtin_trap();
        if (mark.eci < -1 || mark.eci > kMaxEci) __builtin_trap();
        previous = mark.position;
    }
    if (content.structuredAppend) {
        if (content.saPosition < 1 || content.saPosition > 16) __builtin_trap();
        if (content.saCount != 0 && (content.saCount < 2 || content.saCount > 16)) __builtin_trap();
        if (content.saFileId < 0 || content.saFileId > 0xFFFF) __builtin_trap();
    } else if (content.saPosition != 0 || content.saCount != 0 || content.saFileId != 0) {
        __builtin_trap();
    }
    if (content.macro != 0) {
        static const uint8_t kTrailer[] = {0x1E, 0x04};
        const uint8_t header[] = {'[', ')', '>', 0x1E, '0', static_cast<uint8_t>('0' + content.macro), 0x1D};
        if (content.macro != 5 && content.macro != 6) __builtin_trap();
        if (!startsWith(content.data, header, sizeof header) ||
            !endsWith(content.data, kTrailer, sizeof kTrailer))
            __builtin_trap();
    }
    // FNC1 first and FNC1 after an application indicator exclude each other.
    if (content.gs1 && content.aimFnc1) __builtin_trap();
    const char modifier = static_cast<char>('0' + (content.gs1 ? 2 : content.aimFnc1 ? 3 : 1) +
                                            (content.ecis.empty() ? 0 : 3));
    if (std::memcmp(content.symbologyId, "]d", 2) != 0 || content.symbologyId[2] != modifier ||
        content.symbologyId[3] != '\0')
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto count = static_cast<int32_t>(size);
    ecc200::SymbolContent fresh;
    const int decoded = ecc200::decodeSymbolContent(data, count, fresh);
    if (decoded != 0 && decoded != 1) __builtin_trap();
    // The caller's record is replaced, whatever it held.
    ecc200::SymbolContent reused = usedRecord();
    if (ecc200::decodeSymbolContent(data, count, reused) != decoded || !sameContent(fresh, reused))
        __builtin_trap();
    if (decoded == 0) {
        if (!sameContent(fresh, ecc200::SymbolContent{})) __builtin_trap();
        return 0;
    }
    checkFields(fresh, size);

    const std::string untouched = "\xFF not written";
    std::string text = untouched;
    ecc200::TextEncoding encoding{"untouched", false};
    if (ecc200::symbolText(fresh, text, encoding)) {
        // Text is UTF-8 and names the character set that made it (none for
        // an empty text under an ECI without one).
        if (!validUtf8(text) || (encoding.name == nullptr && !text.empty())) __builtin_trap();
    } else if (text != untouched || std::string(encoding.name) != "untouched") {
        __builtin_trap();
    }
    return 0;
}
