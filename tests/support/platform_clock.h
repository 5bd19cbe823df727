// The platform's millisecond tick as a search clock, for tests that search
// against real time.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "search/time_budget.h"

namespace ecc200 {

inline uint32_t platformTickForTests(void*) { return tickCount(); }

constexpr SearchClock kPlatformClock{platformTickForTests, nullptr};

// A budget of limitMs from now on the platform's clock.
inline TimeBudget platformBudget(int32_t limitMs) { return TimeBudget::startingNow(kPlatformClock, limitMs); }

// No limit; the platform's clock times the seed search's time alone.
inline TimeBudget unlimitedPlatformBudget() { return TimeBudget::unlimited(kPlatformClock); }

}  // namespace ecc200
