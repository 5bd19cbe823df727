// The full reader's clock: the platform's millisecond tick, handed to every
// search and strategy in the budget that the reader makes from it.
#pragma once

#include "search/time_budget.h"

namespace ecc200 {

// The one place in the full reader that reads the platform tick.
SearchClock readerClock();

}  // namespace ecc200
