#include "gs1/element_validation.h"

namespace ecc200::gs1 {

LintFault checkValueLength(const AiEntry& entry, size_t length) {
    if (length == 0) return LintFault{Gs1ErrorCode::valueMissing, 0};
    if (length < entry.minLength) return LintFault{Gs1ErrorCode::valueTooShort, 0};
    if (length > entry.maxLength) return LintFault{Gs1ErrorCode::valueTooLong, entry.maxLength};
    return {};
}

LintFault checkValueContent(const AiEntry& entry, const char* value, size_t length) {
    size_t offset = 0;
    const Component* components = entry.components();
    for (int i = 0; i < entry.componentCount; ++i) {
        const Component& component = components[i];
        const size_t remaining = length - offset;
        if (remaining == 0 && component.optional) break;
        if (remaining < component.minLength) return LintFault{Gs1ErrorCode::componentLength, static_cast<uint32_t>(offset)};
        const size_t take = remaining < component.maxLength ? remaining : component.maxLength;
        const char* part = value + offset;
        const size_t outside = firstOutside(component.charSet, part, take);
        if (outside < take) return LintFault{Gs1ErrorCode::badCharacter, static_cast<uint32_t>(offset + outside)};
        for (Linter linter : component.linters) {
            if (linter == Linter::none) break;
            LintFault fault = runLinter(linter, part, take);
            if (fault.code != Gs1ErrorCode::none) {
                fault.offset += static_cast<uint32_t>(offset);
                return fault;
            }
        }
        offset += take;
    }
    if (offset < length) return LintFault{Gs1ErrorCode::componentLength, static_cast<uint32_t>(offset)};
    return {};
}

}  // namespace ecc200::gs1
