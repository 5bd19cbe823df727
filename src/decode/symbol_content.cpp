// Walks the data codewords like decodeData, interpreting the function characters as
// ISO/IEC 16022 transmits them.
#include "decode/symbol_content.h"

#include <cstddef>

#include "decode/decoded_message.h"
#include "decode/eci_designator.h"
#include "decode/encodation_schemes.h"

namespace ecc200 {

namespace {

constexpr uint8_t kGroupSeparator = 0x1D;
constexpr uint8_t kRecordSeparator = 0x1E;
constexpr uint8_t kEndOfTransmission = 0x04;
// Codewords that follow the Structured Append character: the sequence indicator and two of file
// identification.
constexpr int kStructuredAppendLength = 3;
// No scheme yields more than two bytes per codeword (ASCII digit pairs).
constexpr int kMaxBytesPerCodeword = 2;

// A single letter or a pair of digits in ASCII: what may precede FNC1 in the second position.
bool isAimApplicationIndicator(int codeword) {
    // ASCII encodation stores a character as its value plus one, so 'A' is codeword 66, and a
    // digit pair as its number plus 130, so "00" to "99" are 130 to 229.
    return (codeword >= 'A' + 1 && codeword <= 'Z' + 1) || (codeword >= 'a' + 1 && codeword <= 'z' + 1) ||
           (codeword >= 130 && codeword <= 229);
}

void appendBytes(DecodedMessage& message, const char* bytes, int count) {
    for (int i = 0; i < count; ++i) appendMessageByte(message, static_cast<uint8_t>(bytes[i]));
}

// c points just past the Structured Append character, and the caller has checked that three
// codewords follow it. An indicator of 0x2A gives position 2 + 1 = 3 and count 17 - 10 = 7.
void readStructuredAppend(const uint8_t* c, SymbolContent& out) {
    // Sequence indicator: position - 1 in the high four bits, 17 - count in the low four.
    const int low = c[0] & 0x0F;
    out.structuredAppend = true;
    out.saPosition = (c[0] >> 4) + 1;
    out.saCount = low == 0 ? 0 : 17 - low;
    out.saFileId = (c[1] << 8) | c[2];
}

class ContentWalker {
public:
    ContentWalker(DecodedMessage& message, SymbolContent& out) : message_(message), out_(out) {}

    // 1 when decoded, 0 when a Base 256 field runs past the data.
    int run() {
        const uint8_t* code = message_.code;
        const int end = message_.codeSize;
        int pos = 0;
        // At least four codewords are needed, so that indices 1 to 3 exist; a shorter message goes
        // to step like other data. After a header, position 4 counts as the first for FNC1, Macro
        // and reader programming.
        if (end > kStructuredAppendLength && code[0] == cwStructuredAppend) {
            readStructuredAppend(code + 1, out_);
            pos = first_ = 1 + kStructuredAppendLength;
        }
        while (pos < end) {
            pos = step(pos, end);
            if (pos < 0) return 0;
        }
        // The trailer has to follow the last data byte, so it waits for the end of the walk,
        // whereas macro wrote the header when it met the codeword.
        if (out_.macro != 0) {
            const char trailer[kMacroTrailerLength] = {kRecordSeparator, kEndOfTransmission};
            appendBytes(message_, trailer, kMacroTrailerLength);
        }
        return 1;
    }

private:
    int step(int pos, int end) {
        const uint8_t* code = message_.code;
        // A latch carries no data itself, so its decoder starts one codeword later and answers the
        // position where this switch takes over again.
        switch (code[pos]) {
            case cwLatchC40: return decodeC40Text(message_, pos + 1, end, false, kGroupSeparator);
            case cwLatchText: return decodeC40Text(message_, pos + 1, end, true, kGroupSeparator);
            case cwLatchX12: return decodeX12(message_, pos + 1, end);
            case cwLatchEdifact: return decodeEdifact(message_, pos + 1, end);
            case cwLatchBase256: return decodeBase256(message_, pos + 1, end);
            case cwUpperShift: return decodeUpperShift(message_, pos + 1, end);
            case cwFnc1: fnc1(pos); return pos + 1;
            case cwReaderProgramming:
                // Here and for the Macro codewords below, a codeword away from the first position
                // is skipped without output or flag.
                if (pos == first_) out_.readerProgramming = true;
                return pos + 1;
            case cwMacro05:
            case cwMacro06:
                if (pos == first_) macro(code[pos] == cwMacro05 ? 5 : 6);
                return pos + 1;
            case cwEci: return eci(pos, end);
            default: return decodeAsciiCodeword(message_, pos, end);
        }
    }

    // The two flags exclude each other: after FNC1 in the first position, code[first_] is FNC1
    // itself, which is no letter or digit pair, so a second FNC1 becomes a separator.
    void fnc1(int pos) {
        if (pos == first_) {
            out_.gs1 = true;
        } else if (pos == first_ + 1 && isAimApplicationIndicator(message_.code[first_])) {
            out_.aimFnc1 = true;
        } else {
            appendMessageByte(message_, kGroupSeparator);
        }
    }

    void macro(int number) {
        out_.macro = number;
        const char header[kMacroHeaderLength] = {'[', ')', '>', kRecordSeparator, '0',
                                                 static_cast<char>('0' + number), kGroupSeparator};
        appendBytes(message_, header, kMacroHeaderLength);
    }

    // The designator codewords after the ECI character at pos; a designator cut off by the
    // end of the data names no ECI.
    int eci(int pos, int end) {
        const int next = pos + 1;
        // The mark's position is the output length so far, which includes a Macro header.
        EciMark mark{message_.outputIdx, kInvalidEci};
        int after = end;
        if (next < end) {
            const int length = eciDesignatorLength(message_.code[next]);
            // With next = 5, length = 3 and end = 7 the designator does not fit: the mark keeps
            // kInvalidEci and the walk ends at 7.
            if (next + length <= end) {
                mark.eci = eciDesignatorValue(message_.code + next, length);
                after = next + length;
            }
        }
        out_.ecis.push_back(mark);
        return after;
    }

    DecodedMessage& message_;
    SymbolContent& out_;
    int first_ = 0;  // where FNC1 marks GS1: after a leading Structured Append
};

// Reads the flags and marks the walk has set, so it must run after it. GS1 data with an ECI gives
// 2 + 3 = 5, hence "]d5".
void setSymbologyId(SymbolContent& out) {
    int modifier = out.gs1 ? 2 : out.aimFnc1 ? 3 : 1;
    if (!out.ecis.empty()) modifier += 3;
    out.symbologyId[2] = static_cast<char>('0' + modifier);
}

}  // namespace

int decodeSymbolContent(const uint8_t* dataCodewords, int32_t count, SymbolContent& out) {
    out = SymbolContent{};
    // A null pointer is accepted with a count of 0, which decodes to empty data.
    if (count < 0 || (count > 0 && dataCodewords == nullptr)) return 0;
    std::vector<uint8_t> code(dataCodewords, dataCodewords + count);
    // Sized up front for the worst case: 10 codewords get 20 + 7 + 2 = 29 bytes.
    std::vector<uint8_t> output(std::size_t(kMaxBytesPerCodeword) * count + kMacroHeaderLength +
                                kMacroTrailerLength);
    DecodedMessage message{};
    message.codeSize = count;
    message.outputSize = static_cast<int32_t>(output.size());
    // The message only borrows the two vectors, so neither may be resized while the walker runs.
    message.code = code.data();
    message.output = output.data();

    ContentWalker walker(message, out);
    if (walker.run() != 1) {
        out = SymbolContent{};
        return 0;
    }
    out.data.assign(output.begin(), output.begin() + message.outputIdx);
    setSymbologyId(out);
    return 1;
}

}  // namespace ecc200
