// Module sampling is not built yet: the array is left as it is.
#include "decode/module_sampling.h"

namespace ecc200 {

int sampleModules(DecodedMessage&, const PixelImage&, const SymbolRegion&) { return 1; }

}  // namespace ecc200
