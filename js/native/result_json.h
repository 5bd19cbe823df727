// A read result as one JSON object, the fields of the command-line reader's
// JSON named in camelCase: {"status":"decoded","statusCode":0,"symbols":[...]}.
// Corners are offset by (dx, dy), the region of interest's top-left corner.
#pragma once

#include <string>

#include "ecc200.h"

namespace ecc200js {

std::string resultJson(int status, const ecc200_result* result, double dx, double dy);

}  // namespace ecc200js
