// The edge cache is not built yet: every pixel answers an empty cell.
#include "locate/edge_cache.h"

namespace ecc200 {

EdgeCacheCell edgeCacheLookup(PixelImage&, int32_t, int32_t, int) { return EdgeCacheCell{}; }

}  // namespace ecc200
