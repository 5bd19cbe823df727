#include "reader/gs1_record.h"

#include <cstddef>

namespace ecc200 {

int publicErrorCode(gs1::Gs1ErrorCode code) {
    using C = gs1::Gs1ErrorCode;
    switch (code) {
        case C::unknownAi:
        case C::unknownQueryAi: return ECC200_GS1_UNKNOWN_AI;
        case C::emptyMessage:
        case C::notAnAi:
        case C::bracketSyntax:
        case C::valueMissing: return ECC200_GS1_BAD_STRUCTURE;
        case C::valueTooShort:
        case C::componentLength: return ECC200_GS1_TOO_SHORT;
        case C::valueTooLong: return ECC200_GS1_TOO_LONG;
        case C::badCharacter: return ECC200_GS1_BAD_CHARACTER;
        case C::missingSeparator: return ECC200_GS1_MISSING_SEPARATOR;
        case C::requirementMissing: return ECC200_GS1_REQUIRED_AI;
        case C::excludedPair: return ECC200_GS1_EXCLUDED_AI;
        case C::repeatedAi:
        case C::duplicateAi: return ECC200_GS1_DUPLICATE_AI;
        case C::notDigitalLink:
        case C::noPrimaryKey:
        case C::badKeyQualifiers:
        case C::qualifierInQuery:
        case C::notLinkAttribute:
        case C::emptyQueryValue: return ECC200_GS1_BAD_LINK;
        default: return ECC200_GS1_CHECK_FAILED;
    }
}

Gs1Record* Gs1Record::owning(ecc200_gs1_data* data) {
    if (data == nullptr) return nullptr;
    static_assert(offsetof(Gs1Record, record_) == 0, "the public struct starts the record");
    return reinterpret_cast<Gs1Record*>(data);
}

const char* Gs1Record::keep(const std::string& text) {
    strings_.push_back(text);
    return strings_.back().c_str();
}

Gs1Record::Gs1Record(const gs1::Gs1Data& data) {
    elements_.reserve(data.elements.size());
    for (const gs1::Gs1Element& e : data.elements) {
        ecc200_gs1_element element{};
        element.ai = keep(e.ai);
        element.title = e.title;
        element.value = keep(e.value);
        element.value_length = int(e.value.size());
        element.position = e.position;
        elements_.push_back(element);
    }
    errors_.reserve(data.errors.size());
    for (const gs1::Gs1Error& e : data.errors) {
        ecc200_gs1_error error{};
        error.ai = keep(e.ai);
        error.position = e.position;
        error.code = publicErrorCode(e.code);
        error.name = gs1::errorName(e.code);
        // The message names the AI it is about: "AI (17): The month is not 01 to 12."
        error.message = keep(e.ai.empty() ? e.message : "AI (" + e.ai + "): " + e.message);
        errors_.push_back(error);
    }
    record_.size = sizeof record_;
    record_.valid = data.valid ? 1 : 0;
    record_.digital_link = data.digitalLink ? 1 : 0;
    record_.bracketed = data.parsed ? keep(data.bracketed) : nullptr;
    record_.element_count = int(elements_.size());
    record_.elements = elements_.empty() ? nullptr : elements_.data();
    record_.error_count = int(errors_.size());
    record_.errors = errors_.empty() ? nullptr : errors_.data();
}

}  // namespace ecc200
