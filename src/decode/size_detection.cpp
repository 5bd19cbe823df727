// Size detection is not built yet: every candidate is rejected here.
#include "decode/size_detection.h"

namespace ecc200 {

int detectSymbolSize(const PixelImage&, SymbolRegion&) { return 0; }

}  // namespace ecc200
