#include "reader/reader_clock.h"

#include "platform/platform.h"

namespace ecc200 {

namespace {

uint32_t platformTick(void*) { return tickCount(); }

}  // namespace

SearchClock readerClock() { return SearchClock{platformTick, nullptr}; }

}  // namespace ecc200
