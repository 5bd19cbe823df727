// The time a search may take, on a millisecond clock that its caller hands
// in: the search never asks the platform for the time itself.
#pragma once

#include <cstdint>

namespace ecc200 {

// A millisecond tick counter that may wrap, read through a function of the
// caller's (the platform tick in the readers, a scripted one in tests). It is
// read from several threads at once when a search has them.
struct SearchClock {
    uint32_t (*tick)(void* user);
    void* user;

    uint32_t now() const { return tick(user); }
};

// limitMs milliseconds from startTick, or no limit. A limited budget is spent
// once the tick difference, taken modulo 2^32, exceeds the limit taken
// unsigned: a negative limit is never spent.
struct TimeBudget {
    SearchClock clock;
    int32_t limitMs;
    uint32_t startTick;
    // False: no limit; the clock is then read only to time work (the seed
    // search's time alone), never to stop it.
    bool limited;

    TimeBudget(SearchClock clock, int32_t limitMs, uint32_t startTick)
        : clock(clock), limitMs(limitMs), startTick(startTick), limited(true) {}

    // limitMs from the clock's present reading.
    static TimeBudget startingNow(SearchClock clock, int32_t limitMs) {
        return TimeBudget(clock, limitMs, clock.now());
    }
    static TimeBudget unlimited(SearchClock clock) {
        TimeBudget budget(clock, 0, 0);
        budget.limited = false;
        return budget;
    }

    // Whether a limited budget is spent at tick now.
    bool spentAt(uint32_t now) const { return now - startTick > static_cast<uint32_t>(limitMs); }
    // Reads the clock: whether the budget is spent now (never without a limit).
    bool spent() const { return limited && spentAt(clock.now()); }
};

}  // namespace ecc200
