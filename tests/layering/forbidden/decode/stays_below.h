// A header of the decoder that includes only the folders below it.
#pragma once

#include "locate/symbol_region.h"
