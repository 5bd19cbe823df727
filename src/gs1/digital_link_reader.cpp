// GS1 Digital Link URIs: a path that ends in a primary key AI and its value,
// then key qualifiers (AI and value) in an order the key allows, and a query
// whose parameters named by digits are further AIs ("data attributes").
#include <string_view>

#include "gs1/element_validation.h"
#include "gs1/gs1_data.h"
#include "gs1/message_assembly.h"
#include "gs1/uri_parts.h"

namespace ecc200::gs1 {

namespace {

std::string_view spanText(const char* text, UriSpan span) { return std::string_view(text + span.offset, span.length); }

// The entry of a path segment or query key that is an AI, or null.
const AiEntry* aiOf(std::string_view name) {
    if (name.empty() || !allDigits(name.data(), name.size())) return nullptr;
    return findAi(name);
}

// The index of the segment holding the primary key: walking back from the
// end in pairs of AI and value, the first pair whose AI is a primary key.
// segments.size() when the walk meets a segment that is no AI first.
size_t primaryKeySegment(const char* text, const std::vector<UriSpan>& segments) {
    for (size_t end = segments.size(); end >= 2; end -= 2) {
        const AiEntry* entry = aiOf(spanText(text, segments[end - 2]));
        if (!entry) break;
        if (entry->has(kPrimaryKey)) return end - 2;
    }
    return segments.size();
}

bool listsAi(std::string_view list, std::string_view ai) {
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ',' && list[i] != '|') continue;
        if (list.substr(start, i - start) == ai) return true;
        start = i + 1;
    }
    return false;
}

struct Qualifier {
    std::string_view ai;
};

// How many of the qualifiers, from the first, one sequence of the key allows
// in that order (the most over the key's sequences).
size_t allowedQualifiers(std::string_view sequences, const std::vector<Qualifier>& qualifiers) {
    size_t best = 0;
    while (true) {
        const size_t bar = sequences.find('|');
        std::string_view sequence = sequences.substr(0, bar);
        size_t matched = 0;
        while (matched < qualifiers.size() && !sequence.empty()) {
            const size_t comma = sequence.find(',');
            const std::string_view ai = sequence.substr(0, comma);
            sequence = comma == std::string_view::npos ? std::string_view() : sequence.substr(comma + 1);
            if (ai == qualifiers[matched].ai) ++matched;
        }
        if (matched > best) best = matched;
        if (bar == std::string_view::npos) return best;
        sequences.remove_prefix(bar + 1);
    }
}

class DigitalLinkSplitter {
public:
    DigitalLinkSplitter(const char* text, size_t size, MessageAssembly& message)
        : text_(text), size_(size), message_(message) {}

    void run() {
        const UriParts parts = splitUri(text_, size_);
        if (!parts.ok) return unsplit({}, 0, Gs1ErrorCode::notDigitalLink);
        const size_t key = primaryKeySegment(text_, parts.segments);
        if (key == parts.segments.size())
            return unsplit({}, static_cast<int32_t>(parts.pathStart), Gs1ErrorCode::noPrimaryKey);
        const AiEntry* keyEntry = aiOf(spanText(text_, parts.segments[key]));
        std::vector<Qualifier> qualifiers;
        for (size_t i = key; i + 1 < parts.segments.size(); i += 2) {
            const AiEntry* entry = aiOf(spanText(text_, parts.segments[i]));
            if (i > key) qualifiers.push_back(Qualifier{entry->name()});
            addElement(entry, parts.segments[i], parts.segments[i + 1], false);
        }
        const size_t allowed = allowedQualifiers(keyEntry->keyQualifiers, qualifiers);
        if (allowed < qualifiers.size()) {
            const UriSpan& misplaced = parts.segments[key + 2 + 2 * allowed];
            message_.splitError(std::string(spanText(text_, misplaced)), static_cast<int32_t>(misplaced.offset),
                                Gs1ErrorCode::badKeyQualifiers);
        }
        for (const UriSpan& param : parts.params) readParam(param, keyEntry->keyQualifiers);
        findDuplicates();
    }

private:
    void unsplit(std::string ai, int32_t position, Gs1ErrorCode code) {
        message_.splitError(std::move(ai), position, code);
        message_.markUnsplit();
    }

    // A query parameter: an AI when its name is digits, else ignored.
    void readParam(UriSpan param, std::string_view keyQualifiers) {
        const std::string_view text = spanText(text_, param);
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view name = text.substr(0, equals);
        if (!allDigits(name.data(), name.size())) return;
        const int32_t position = static_cast<int32_t>(param.offset);
        const AiEntry* entry = aiOf(name);
        if (!entry) return message_.splitError(std::string(name), position, Gs1ErrorCode::unknownQueryAi);
        const UriSpan value{param.offset + equals + 1, param.length - equals - 1};
        addElement(entry, UriSpan{param.offset, equals}, value, true);
        if (message_.elements().back().faulty) return;
        if (!entry->has(kDigitalLinkAttribute)) {
            message_.lastElementAiError(Gs1ErrorCode::notLinkAttribute);
        } else if (listsAi(keyQualifiers, entry->name())) {
            message_.lastElementAiError(Gs1ErrorCode::qualifierInQuery);
        }
    }

    // Adds the element and the fault of its value's length (an empty query
    // value has its own).
    void addElement(const AiEntry* entry, UriSpan ai, UriSpan value, bool inQuery) {
        SplitElement element;
        element.ai.assign(text_ + ai.offset, ai.length);
        element.entry = entry;
        percentDecode(text_, value, inQuery, element.value, element.sourceOffsets);
        element.position = static_cast<int32_t>(ai.offset);
        element.valuePosition = static_cast<int32_t>(value.offset);
        const size_t length = element.value.size();
        message_.addElement(std::move(element));
        Gs1ErrorCode fault = checkValueLength(*entry, length).code;
        if (fault == Gs1ErrorCode::valueMissing && inQuery) fault = Gs1ErrorCode::emptyQueryValue;
        if (fault != Gs1ErrorCode::none) {
            const size_t offset = fault == Gs1ErrorCode::valueTooLong ? entry->maxLength : 0;
            message_.lastElementError(fault, offset);
        }
    }

    // An AI may stand once in a URI, whatever its values.
    void findDuplicates() {
        const std::vector<SplitElement>& elements = message_.elements();
        for (size_t i = 1; i < elements.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (elements[j].ai != elements[i].ai) continue;
                message_.splitError(elements[i].ai, elements[i].position, Gs1ErrorCode::duplicateAi);
                break;
            }
        }
    }

    const char* text_;
    size_t size_;
    MessageAssembly& message_;
};

}  // namespace

Gs1Data readDigitalLink(const uint8_t* data, size_t size, bool checkAssociations) {
    MessageAssembly message;
    DigitalLinkSplitter(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0, message).run();
    return message.finish(checkAssociations, false, true);
}

bool looksLikeDigitalLink(const uint8_t* data, size_t size) {
    if (!data) return false;
    const char* text = reinterpret_cast<const char*>(data);
    if (!hasWebScheme(text, size)) return false;
    const UriParts parts = splitUri(text, size);
    return parts.ok && primaryKeySegment(text, parts.segments) < parts.segments.size();
}

}  // namespace ecc200::gs1
