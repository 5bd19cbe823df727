// gs1/ stands on the standard library alone: an include of the decoder is refused.
#pragma once
#include <string>
#include "decode/symbol_content.h"
