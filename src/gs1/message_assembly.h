// What the three readers share: the elements as split, the errors found so
// far, and the checks of values and associations that make the verdict.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gs1/gs1_data.h"
#include "gs1/split_element.h"

namespace ecc200::gs1 {

// The order in which errors are listed: by stage, then by position (the
// associations by AI).
enum class ErrorStage : uint8_t { split, content, excluded, required, repeated };

class MessageAssembly {
public:
    // May throw std::bad_alloc, as may every member that adds.
    void addElement(SplitElement&& element) { elements_.push_back(std::move(element)); }
    std::vector<SplitElement>& elements() { return elements_; }

    // An error of splitting about the last element added, at offset in its value.
    void lastElementError(Gs1ErrorCode code, size_t offset);
    // An error of splitting about the last element's AI itself.
    void lastElementAiError(Gs1ErrorCode code);
    // An error of splitting not tied to an element's value.
    void splitError(std::string ai, int32_t position, Gs1ErrorCode code);
    // The input could not be split as a whole.
    void markUnsplit() { split_ = false; }

    // Checks the values of the elements splitting found no fault in, then
    // (when checkAssociations) the AIs' exclusions and requirements, then
    // (when checkRepeats) repeated AIs; returns the result.
    Gs1Data finish(bool checkAssociations, bool checkRepeats, bool digitalLink);

private:
    struct StagedError {
        ErrorStage stage;
        Gs1Error error;
    };

    void add(ErrorStage stage, std::string ai, int32_t position, Gs1ErrorCode code, std::string message);

    std::vector<SplitElement> elements_;
    std::vector<StagedError> errors_;
    bool split_ = true;
};

}  // namespace ecc200::gs1
