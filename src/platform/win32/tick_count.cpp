/*
 * Passes on the system's millisecond tick count, which wraps to zero after about 49.7 days.
 */
#include <windows.h>

#include "platform/platform.h"

namespace ecc200 {

uint32_t tickCount() { return GetTickCount(); }

}  // namespace ecc200
