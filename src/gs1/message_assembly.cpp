#include "gs1/message_assembly.h"

#include <algorithm>

#include "gs1/associations.h"
#include "gs1/element_validation.h"

namespace ecc200::gs1 {

namespace {

std::string joined(const char* before, const std::string& detail, const char* after) {
    std::string text(before);
    text.append(detail).append(after);
    return text;
}

std::string associationMessage(const AssociationFault& fault) {
    switch (fault.code) {
        case Gs1ErrorCode::excludedPair: return joined("It must not appear together with AI (", fault.detail, ").");
        case Gs1ErrorCode::requirementMissing: return joined("It requires one of: ", fault.detail, ".");
        case Gs1ErrorCode::repeatedAi: return joined("It appeared before with the value '", fault.detail, "'.");
        default: return errorText(fault.code);
    }
}

ErrorStage stageOf(Gs1ErrorCode code) {
    switch (code) {
        case Gs1ErrorCode::excludedPair: return ErrorStage::excluded;
        case Gs1ErrorCode::requirementMissing: return ErrorStage::required;
        default: return ErrorStage::repeated;
    }
}

}  // namespace

void MessageAssembly::add(ErrorStage stage, std::string ai, int32_t position, Gs1ErrorCode code, std::string message) {
    errors_.push_back(StagedError{stage, Gs1Error{std::move(ai), position, code, std::move(message)}});
}

void MessageAssembly::lastElementError(Gs1ErrorCode code, size_t offset) {
    SplitElement& last = elements_.back();
    last.faulty = true;
    add(ErrorStage::split, last.ai, last.inputPosition(offset), code, errorText(code));
}

void MessageAssembly::lastElementAiError(Gs1ErrorCode code) {
    SplitElement& last = elements_.back();
    last.faulty = true;
    add(ErrorStage::split, last.ai, last.position, code, errorText(code));
}

void MessageAssembly::splitError(std::string ai, int32_t position, Gs1ErrorCode code) {
    add(ErrorStage::split, std::move(ai), position, code, errorText(code));
}

Gs1Data MessageAssembly::finish(bool checkAssociations, bool checkRepeats, bool digitalLink) {
    // Nothing but separators: an empty message all the same.
    if (elements_.empty() && errors_.empty()) splitError({}, 0, Gs1ErrorCode::emptyMessage);
    for (const SplitElement& e : elements_) {
        if (e.faulty || !e.entry) continue;
        const LintFault fault = checkValueContent(*e.entry, e.value.data(), e.value.size());
        if (fault.code != Gs1ErrorCode::none)
            add(ErrorStage::content, e.ai, e.inputPosition(fault.offset), fault.code, errorText(fault.code));
    }
    std::vector<AssociationFault> faults;
    if (checkAssociations) {
        findExclusions(elements_, faults);
        findMissingRequirements(elements_, faults);
    }
    if (checkRepeats) findRepeats(elements_, faults);
    for (const AssociationFault& fault : faults) {
        const SplitElement& e = elements_[fault.element];
        add(stageOf(fault.code), e.ai, e.position, fault.code, associationMessage(fault));
    }
    // Within a stage by position; the associations keep the order of their AIs.
    std::stable_sort(errors_.begin(), errors_.end(), [](const StagedError& a, const StagedError& b) {
        if (a.stage != b.stage) return a.stage < b.stage;
        const bool byAi = a.stage == ErrorStage::excluded || a.stage == ErrorStage::required;
        return !byAi && a.error.position < b.error.position;
    });

    Gs1Data data;
    data.parsed = split_ && !elements_.empty();
    data.digitalLink = digitalLink;
    data.elements.reserve(elements_.size());
    for (SplitElement& e : elements_) {
        data.bracketed.append("(").append(e.ai).append(")").append(e.value);
        data.elements.push_back(Gs1Element{std::move(e.ai), e.entry ? e.entry->title : nullptr,
                                           std::move(e.value), e.position});
    }
    data.errors.reserve(errors_.size());
    for (StagedError& staged : errors_) data.errors.push_back(std::move(staged.error));
    data.valid = data.parsed && data.errors.empty();
    return data;
}

}  // namespace ecc200::gs1
