// Checks one element's value against its AI's entry: the length of the whole
// value, then component by component its character set and its linters.
#pragma once

#include <cstddef>

#include "gs1/ai_table.h"
#include "gs1/linters.h"

namespace ecc200::gs1 {

// valueMissing, valueTooShort or valueTooLong when the length does not fit
// the AI (offset 0, or the first character too many), else code none.
LintFault checkValueLength(const AiEntry& entry, size_t length);

// The first fault of a value whose length fits: a component it cannot fill,
// a character outside a component's set or a linter's fault, with its offset
// in the value.
LintFault checkValueContent(const AiEntry& entry, const char* value, size_t length);

}  // namespace ecc200::gs1
