// A search that asks the platform for the time instead of its budget's clock.
#include "platform/platform.h"

namespace ecc200 {

bool searchTimeUp(uint32_t start, uint32_t limitMs) { return tickCount() - start > limitMs; }

}  // namespace ecc200
