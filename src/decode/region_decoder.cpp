// Region decoding is not built yet: no candidate decodes.
#include "decode/region_decoder.h"

namespace ecc200 {

DecodedMessage* decodeRegion(const PixelImage&, const SymbolRegion&, int) { return nullptr; }

}  // namespace ecc200
