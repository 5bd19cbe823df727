// The platform's tick count for a target that defines its own (the static
// library then links without its clock): every reading is one millisecond
// after the last, so a time limit of N is N readings on every machine.
// Include it in one file of the target; the fuzzer runs one input at a time.
#pragma once

#include <cstdint>

namespace ecc200 {

uint32_t tickCount() {
    static uint32_t now = 0;
    return now++;
}

}  // namespace ecc200
