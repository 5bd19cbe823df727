// The bracketed syntax encoders take as input: "[" AI "]" value, repeated.
// No value can hold '[' (CSET 82 has no square brackets), so each value
// runs to the next '[' or the end.
#include <cstring>

#include "gs1/element_validation.h"
#include "gs1/gs1_data.h"
#include "gs1/message_assembly.h"

namespace ecc200::gs1 {

namespace {

constexpr size_t kShortestAi = 2;
constexpr size_t kLongestAi = 4;

void splitBracketed(const char* text, size_t size, MessageAssembly& message) {
    if (size == 0) {
        message.splitError({}, 0, Gs1ErrorCode::emptyMessage);
        message.markUnsplit();
        return;
    }
    size_t pos = 0;
    while (pos < size) {
        size_t close = pos + 1;
        while (close < size && close - pos - 1 <= kLongestAi && isDigit(text[close])) ++close;
        const size_t digits = close - pos - 1;
        if (text[pos] != '[' || close >= size || text[close] != ']' || digits < kShortestAi || digits > kLongestAi) {
            message.splitError({}, static_cast<int32_t>(pos), Gs1ErrorCode::bracketSyntax);
            message.markUnsplit();
            return;
        }
        const void* next = std::memchr(text + close + 1, '[', size - close - 1);
        const size_t valueEnd = next ? static_cast<size_t>(static_cast<const char*>(next) - text) : size;
        SplitElement element;
        element.ai.assign(text + pos + 1, digits);
        element.entry = findAi(element.ai);
        element.value.assign(text + close + 1, valueEnd - close - 1);
        element.position = static_cast<int32_t>(pos);
        element.valuePosition = static_cast<int32_t>(close + 1);
        const AiEntry* entry = element.entry;
        const size_t length = element.value.size();
        message.addElement(std::move(element));
        if (!entry) {
            message.elements().back().faulty = true;
            message.splitError(message.elements().back().ai, static_cast<int32_t>(pos), Gs1ErrorCode::unknownAi);
        } else {
            const LintFault fault = checkValueLength(*entry, length);
            if (fault.code != Gs1ErrorCode::none) message.lastElementError(fault.code, fault.offset);
        }
        pos = valueEnd;
    }
}

}  // namespace

Gs1Data readBracketedString(const uint8_t* data, size_t size, bool checkAssociations) {
    MessageAssembly message;
    splitBracketed(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0, message);
    return message.finish(checkAssociations, true, false);
}

}  // namespace ecc200::gs1
