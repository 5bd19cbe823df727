// An element as a reader split it from its input, before its value is checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gs1/ai_table.h"
#include "gs1/uri_parts.h"

namespace ecc200::gs1 {

struct SplitElement {
    std::string ai;
    const AiEntry* entry = nullptr;  // null for an unknown AI
    std::string value;
    int32_t position = 0;       // of the AI in the input
    int32_t valuePosition = 0;  // of the value's first byte in the input
    // Where each value byte stands in the input, when the value is not a copy
    // of the input from valuePosition on (a percent-decoded value); else empty.
    std::vector<ByteOrigin> sourceOffsets;
    bool faulty = false;  // splitting found its error already

    // Where the value's byte at offset stands in the input.
    int32_t inputPosition(size_t offset) const {
        if (offset < sourceOffsets.size()) return sourceOffsets[offset].offset;
        return valuePosition + static_cast<int32_t>(offset);
    }
};

}  // namespace ecc200::gs1
