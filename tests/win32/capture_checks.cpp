// Bitmap capture checks (filled in with the GDI capture).
#include "check_groups.h"

namespace ecc200::wintest {

void runCaptureChecks() {}

}  // namespace ecc200::wintest
