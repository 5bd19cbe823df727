// A header of the decoder that includes only the folders below it (gs1/ is
// below every folder).
#pragma once

#include "gs1/gs1_data.h"
#include "locate/symbol_region.h"
