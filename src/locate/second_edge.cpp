// Second-edge search is not built yet: it always fails.
#include "locate/second_edge.h"

namespace ecc200 {

int findSecondEdge(const ScanContext&, SymbolRegion&) { return 0; }

}  // namespace ecc200
