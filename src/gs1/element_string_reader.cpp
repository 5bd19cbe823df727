// Element strings as symbols transmit them: an AI, its value, and GS (0x1D)
// after a value whose length the AI does not fix.
#include <cstring>

#include "gs1/element_validation.h"
#include "gs1/gs1_data.h"
#include "gs1/message_assembly.h"

namespace ecc200::gs1 {

namespace {

constexpr uint8_t kGroupSeparator = 0x1D;

const char* asChars(const uint8_t* data) { return reinterpret_cast<const char*>(data); }

// The known AI at data[pos, end), or null.
const AiEntry* knownAiAt(const uint8_t* data, size_t pos, size_t end) {
    if (end - pos < 2) return nullptr;
    const int length = aiLengthFromPrefix(static_cast<char>(data[pos]), static_cast<char>(data[pos + 1]));
    if (length == 0 || end - pos < static_cast<size_t>(length)) return nullptr;
    if (!allDigits(asChars(data) + pos, static_cast<size_t>(length))) return nullptr;
    return findAi(std::string_view(asChars(data) + pos, static_cast<size_t>(length)));
}

size_t nextSeparator(const uint8_t* data, size_t pos, size_t size) {
    const void* found = pos < size ? std::memchr(data + pos, kGroupSeparator, size - pos) : nullptr;
    return found ? static_cast<size_t>(static_cast<const uint8_t*>(found) - data) : size;
}

class ElementStringSplitter {
public:
    ElementStringSplitter(const uint8_t* data, size_t size, MessageAssembly& message)
        : data_(data), size_(size), message_(message) {}

    void run() {
        if (size_ == 0) {
            message_.splitError({}, 0, Gs1ErrorCode::emptyMessage);
            message_.markUnsplit();
            return;
        }
        size_t pos = 0;
        while (pos < size_) {
            // A separator where none is needed (after a value of predefined
            // length, or at the end) changes nothing.
            if (data_[pos] == kGroupSeparator) {
                ++pos;
                continue;
            }
            if (!readElement(pos)) return;
        }
    }

private:
    // Reads the element at pos and moves pos past it; false when the rest of
    // the data cannot be split.
    bool readElement(size_t& pos) {
        const char* text = asChars(data_);
        const int length = size_ - pos >= 2 ? aiLengthFromPrefix(text[pos], text[pos + 1]) : 0;
        if (length == 0 || size_ - pos < static_cast<size_t>(length) ||
            !allDigits(text + pos, static_cast<size_t>(length))) {
            const bool digits = size_ - pos >= 2 && allDigits(text + pos, 2);
            if (!digits) {
                message_.splitError({}, static_cast<int32_t>(pos), Gs1ErrorCode::notAnAi);
                message_.markUnsplit();
                return false;
            }
            // Two digits that begin no AI: the value runs to the next separator.
            unknownElement(pos, 2);
            return true;
        }
        const std::string_view ai(text + pos, static_cast<size_t>(length));
        const AiEntry* entry = findAi(ai);
        if (!entry) {
            unknownElement(pos, static_cast<size_t>(length));
            return true;
        }
        const size_t valueStart = pos + static_cast<size_t>(length);
        const size_t runEnd = nextSeparator(data_, valueStart, size_);
        size_t valueEnd = runEnd;
        Gs1ErrorCode fault = Gs1ErrorCode::none;
        size_t faultOffset = 0;
        if (entry->has(kPredefinedLength)) {
            if (runEnd - valueStart > entry->maxLength) valueEnd = valueStart + entry->maxLength;
            const LintFault lengthFault = checkValueLength(*entry, valueEnd - valueStart);
            fault = lengthFault.code;
        } else if (runEnd - valueStart > entry->maxLength) {
            // A value longer than the AI allows: the next AI, when one follows
            // at the longest value, was written without its separator.
            faultOffset = entry->maxLength;
            if (knownAiAt(data_, valueStart + entry->maxLength, runEnd)) {
                fault = Gs1ErrorCode::missingSeparator;
                valueEnd = valueStart + entry->maxLength;
            } else {
                fault = Gs1ErrorCode::valueTooLong;
            }
        } else {
            fault = checkValueLength(*entry, runEnd - valueStart).code;
        }
        addElement(pos, static_cast<size_t>(length), entry, valueEnd);
        if (fault != Gs1ErrorCode::none) message_.lastElementError(fault, faultOffset);
        pos = valueEnd;
        return true;
    }

    void unknownElement(size_t& pos, size_t aiLength) {
        const size_t valueEnd = nextSeparator(data_, pos + aiLength, size_);
        addElement(pos, aiLength, nullptr, valueEnd);
        message_.elements().back().faulty = true;
        message_.splitError(message_.elements().back().ai, static_cast<int32_t>(pos), Gs1ErrorCode::unknownAi);
        // Where its value ends is a guess: the elements after it may be split wrong.
        message_.markUnsplit();
        pos = valueEnd;
    }

    void addElement(size_t pos, size_t aiLength, const AiEntry* entry, size_t valueEnd) {
        SplitElement element;
        const char* text = asChars(data_);
        element.ai.assign(text + pos, aiLength);
        element.entry = entry;
        element.value.assign(text + pos + aiLength, valueEnd - pos - aiLength);
        element.position = static_cast<int32_t>(pos);
        element.valuePosition = static_cast<int32_t>(pos + aiLength);
        message_.addElement(std::move(element));
    }

    const uint8_t* data_;
    size_t size_;
    MessageAssembly& message_;
};

}  // namespace

Gs1Data readElementString(const uint8_t* data, size_t size, bool checkAssociations) {
    MessageAssembly message;
    ElementStringSplitter(data ? data : reinterpret_cast<const uint8_t*>(""), data ? size : 0, message).run();
    return message.finish(checkAssociations, true, false);
}

}  // namespace ecc200::gs1
