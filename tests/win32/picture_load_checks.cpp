// Picture-file loading checks (filled in with the picture loader).
#include "check_groups.h"

namespace ecc200::wintest {

void runPictureLoadChecks() {}

}  // namespace ecc200::wintest
